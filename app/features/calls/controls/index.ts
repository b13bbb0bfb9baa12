// In-call controls: the controls the call window shows during a call, and
// the hooks under them.
export { CallControls, CallControlsView, CallOptionsMenu, CallTransferPanel, RoomActionsMenu, RoomCallView, useCallControlState, type CallControlsProps, type CallControlState } from "./CallControls";
export { useHold, useRecording, useOptimisticCallControl } from "./useOptimisticCallControl";
export { useRoom } from "./useRoom";
export { useTransfer } from "./useTransfer";
export { usePicks } from "./picks";
export { canAddPeople, canControl } from "./access";
export { transferFailureText } from "./transfer";
export { HoldButton } from "./HoldButton";
