// SIP trunks and desk phones: the settings tabs and the trunk page.
export { TrunksTab } from "./components/TrunksTab";
export { TrunkPage } from "./components/TrunkPage";
export { DeskPhonesTab } from "./components/DeskPhonesTab";
