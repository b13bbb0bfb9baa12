// The team sound library's settings tab.
export { SoundsSettingsPage } from "./SoundsSettingsPage";
