// The workspace's numbers: the number detail and its writes, business hours,
// timezones and auto-replies, and small hooks other screens use.
export { TEXTING_STATUSES, useHasTextingLines } from "./useHasTextingLines";
export { useMmsAttachments } from "./useMmsAttachments";
export * from "./numberDetail";
export * from "./ringTargetDisplay";
export * from "./roster";
export { createWriteQueue, numberWrites, type WriteQueue } from "./writeQueue";
export { NUMBER_FAILURES, queuedNumberWrite, type WriteResult } from "./numberWrites";
export { useNumberUpdates, type NumberUpdates } from "./useNumberUpdates";
export { useNumberDetail, useNumberRoster } from "./useNumberDetail";
export { numberDetailKeys, refreshNumberDetail, useNumberRefresh } from "./useNumberRefresh";
export * from "./businessHours";
export { businessHoursKeys, useBusinessHours, useSpecialDates, useUpdateBusinessHours, type BusinessHoursState } from "./useBusinessHours";
export { syncTimezones } from "./timezoneSync";
export { timezonesKey, useTimezones } from "./useTimezones";
export * from "./autoReplies";
export { useTeamDirectory, type Directory } from "./useTeamDirectory";
export { callActionOptions, callActionFor } from "./callActions";
