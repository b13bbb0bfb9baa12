// The settings dialog's entries: its route, the tab table, opening it, and the place screens read.
export * from "./route";
export * from "./tabs";
export * from "./settingsDialogStore";
export * from "./useSettingsPlace";
