// Calls as the lists show them: the status of a call, the call row, durations
// and day groups, the call filter with its state hook and its conditions.
export * from "./status";
export * from "./callRow";
export * from "./durationText";
export * from "./dayGroups";
export * from "./filterModel";
export * from "./conditions";
export { useFilterState, type FilterState } from "./useFilterState";
