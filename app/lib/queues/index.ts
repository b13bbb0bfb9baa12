// Call queues: the local list and the words for how a queue distributes calls.
export { distributionLabel } from "./distribution";
export { useCallQueues, type QueueSummary } from "./useCallQueues";
export { useQueueVoices, queueVoicesKey } from "./useQueueVoices";
export * from "./queueForm";
export * from "./myQueues";
export * from "./queueFigures";
