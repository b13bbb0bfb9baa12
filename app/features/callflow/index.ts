// Call flows: the step model, the tree the editor draws on, and publishing.
// The editor dialog itself (palette, canvas, step settings) builds on these.
export * from "./model";
export { callFlowTree, createCallFlowTree, useCallFlowTree, type CallFlowTree, type CallFlowTreeState } from "./stores/callFlowTree";
export { useCallFlowPublisher, type CallFlowPublishing } from "./hooks/useCallFlowPublisher";
export { LOAD_LATEST_FAILED, PUBLISH_FAILED, type PublisherState } from "./publishing/callFlowPublisher";
export { NO_CALL_FLOW } from "./publishing/loadCallFlow";
export { callFlowDialogs, type CallFlowSlots } from "./dialogs";
