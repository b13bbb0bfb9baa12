// The connection banner and the sidebar status row, driven by the history-sync status.
export { ConnectionBanner } from "./components/ConnectionBanner";
export { ConnectionStatusRow } from "./components/ConnectionStatusRow";
export { connectionMonitor, ConnectionMonitor } from "./connectionMonitor";
export { useConnectionView, useCountdown, secondsLeft } from "./useConnectionView";
export { evaluateConnection, EMPTY_VIEW, type ConnectionView, type ConnectionNotice } from "./evaluateConnection";
