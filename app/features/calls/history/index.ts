// The calls page of the inbox and WhatsApp "Calls" tabs.
export { CallsPage, type CallsPageProps, type CallPanelRenderer } from "./components/CallsPage";
