// The inbox's seen rules, handed to each kind of thread: a phone thread is
// keyed by the contact's number, WhatsApp and teammate threads by their
// conversation. Each marks up to the newest entry it drew while someone looks.
import { useMessageThreadSeen, usePhoneThreadSeen } from "../../features/inbox";
import type { ThreadSeenHook } from "../../features/threads";

export function phoneThreadSeen(contactE164: string | null): ThreadSeenHook {
  return function usePhoneSeen(entries) {
    return usePhoneThreadSeen({ contact: contactE164, entries });
  };
}

/** A direct team chat named only by its teammate is keyed by the conversation the thread found, once there is one. */
export function messageThreadSeen(conversationId: string | null): ThreadSeenHook {
  return function useMessageSeen(entries, conversation) {
    return useMessageThreadSeen(conversationId ?? (conversation?.serverId || null), entries);
  };
}
