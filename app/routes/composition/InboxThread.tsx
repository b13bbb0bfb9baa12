// The open conversation beside an inbox list: the thread, with the comments
// panel and the seen marks of the inbox wired in.
import { useStore } from "zustand";
import { homeNavStore } from "../../lib/home";
import { serverNow } from "../../lib/realtime/serverClock";
import { openMessageComments } from "../../features/comments";
import { markSeen } from "../../features/inbox";
import { ConversationThread } from "../../features/threads";

const text = (value: unknown) => (typeof value === "string" && value !== "" ? value : null);

function PhoneThread({ conversationId }: { conversationId: string }) {
  const selected = useStore(homeNavStore, (s) => s.selectedConversation);
  const current = selected?.id === conversationId ? selected : null;
  const contactE164 = text(current?.phoneE164);
  const phoneNumberId = text(current?.phoneNumberId);
  return (
    <ConversationThread
      key={conversationId}
      conversationId={conversationId}
      // Looked at while open: everything up to now (on the service's clock) is seen.
      markSeen={contactE164 ? () => void markSeen(contactE164, serverNow() ?? Date.now()) : undefined}
      onOpenComments={(entryId) => openMessageComments({ parentId: entryId, phoneNumberId })}
    />
  );
}

export function inboxThread(conversationId: string | null) {
  if (!conversationId) return null;
  return <PhoneThread conversationId={conversationId} />;
}

export function teamThread(conversationId: string | null) {
  if (!conversationId) return null;
  return <ConversationThread key={conversationId} conversationId={conversationId} />;
}
