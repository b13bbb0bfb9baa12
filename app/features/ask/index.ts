// The assistant: its pane and the listener the home keeps mounted.
export { AskPane } from "./components/AskPane";
export { AskConnection } from "./hooks/useAskConnection";
