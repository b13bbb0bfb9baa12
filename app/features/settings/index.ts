// The settings dialog and the page kit settings screens are built from.
export { SettingsDialog } from "./components/SettingsDialog";
export type { SettingsScreens } from "./components/TabContent";
export * from "./kit";
export { SettingsKitDemo } from "./SettingsKitDemo";
