// The personal tabs of the settings dialog: account, preferences and sessions.
export { AccountTab } from "./components/AccountTab";
export { PreferencesTab } from "./components/PreferencesTab";
export { SessionsTab } from "./components/SessionsTab";
