// The first-run set-up window for a new line.
export { SetupWindowHost } from "./components/SetupWindowHost";
export type { SetupWindowSlots, PickActions } from "./slots";
