// The settings dialog and the page kit settings screens are built from.
export { SettingsDialog } from "./components/SettingsDialog";
export type { SettingsPageScreens, SettingsScreens } from "./components/TabContent";
export type { SettingsDialogScreens } from "./components/RouteDialogs";
export * from "../../ui/settings";
export { SettingsKitDemo } from "./SettingsKitDemo";
