// Texting settings: the Sender IDs tab and the US texting registration tab.
export { SenderIdsTab } from "./components/SenderIdsTab";
export { TextingTab } from "./components/TextingTab";
