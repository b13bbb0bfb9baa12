// The home screen's frame: sidebar, panes, side panel and the slots the home route fills.
export { HomeFrame } from "./components/HomeFrame";
export type { HomeSlots } from "./slots";
export { OpenSidebarButton } from "./components/PaneHeader";
