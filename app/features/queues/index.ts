// Call queues: the form, the settings tab and pages, the sidebar rows and the live monitor.
export { QueueForm } from "./components/QueueForm";
export { QueuesTab } from "./components/QueuesTab";
export { QueuePage } from "./components/QueuePage";
export { QueuePane, QueueLivePage } from "./components/QueuePane";
export { QueuesSection, useMyQueues } from "./components/QueuesSection";
