// Conversation threads: one conversation's calls, texts and messages as a live, time-ordered list.
export { ConversationThread, type CallTarget, type ConversationThreadProps, type ThreadSeenHook, type WhatsappActions } from "./components/ConversationThread";
export { ThreadFromAddress } from "./components/ThreadFromAddress";
export { chatPendingKey, pendingMessages } from "./hooks/pendingMessages";
export { useTeamChat, type TeamChat } from "./hooks/useTeamChat";
export type { ConversationInfo } from "./hooks/threadSource";
export { contactNumberOf } from "./hooks/useThread";
export type { ActivityEntry, ThreadEntry, WhatsappEntry } from "./model/entries";
export { dayLabel, timeLabel } from "./model/timeline";
export { FaceStack, type Face } from "./components/FaceStack";
