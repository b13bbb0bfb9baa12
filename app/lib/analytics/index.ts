// Analytics of the team's calls and texts, computed from the local database.
export * from "./range";
export * from "./outcome";
export * from "./callReport";
export * from "./messageReport";
export * from "./teamRows";
export * from "./heatRows";
export * from "./format";
export * from "./cardLayout";
