// Conversation threads: one conversation's calls, texts and messages as a live, time-ordered list.
export { ConversationThread, type CallTarget, type ConversationThreadProps, type ThreadSeenHook, type WhatsappActions } from "./components/ConversationThread";
export { ThreadFromAddress } from "./components/ThreadFromAddress";
export { pendingMessages } from "./hooks/pendingMessages";
export type { ActivityEntry, ThreadEntry, WhatsappEntry } from "./model/entries";
export { dayLabel, timeLabel } from "./model/timeline";
export { FaceStack, type Face } from "./components/FaceStack";
