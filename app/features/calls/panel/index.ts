// The call panel: one call's facts, recording, comments, note, transcript and summary in the side panel.
export { CallPanel, type CallPanelProps, type CallPanelTab } from "./components/CallPanel";
export { openCallPanel } from "./openCallPanel";
