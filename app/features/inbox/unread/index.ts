// Unread state: seen times, the baseline, the counts and the thread hooks.
export { BASELINE_KEY, markSeen, readSeen, readBaseline, setSeenBaseline } from "./seen";
export { useSeenSnapshot, seenSnapshotOf, type SeenSnapshot } from "./snapshot";
export { usePhoneUnreadCounts, useWhatsappUnreadCounts, useTeamUnreadCounts, useMentionCounts, pairKey, type Counts } from "./counts";
export { markConversationRead, connectNotificationReads, type MarkReadInput, type MarkReadOptions } from "./markConversationRead";
export { usePhoneThreadSeen, useMessageThreadSeen, newestEntryTime, type SeenEntry } from "./threadSeen";
export { useSeenBaseline, recordSeenBaseline } from "./baseline";
