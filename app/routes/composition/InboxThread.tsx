// The open conversation beside an inbox list: the thread with the inbox's
// seen marks, the comments panel and the composer wired in.
import { useStore } from "zustand";
import { homeNavStore } from "../../lib/home";
import { serverNow } from "../../lib/realtime/serverClock";
import { error as errorToast } from "../../ui/foundations/toastStore";
import { openCallPanel } from "../../features/calls/panel";
import { openMessageComments } from "../../features/comments";
import { Composer, sendFailureText, sendMessage, sendSms, type SendOutcome } from "../../features/composer";
import { markSeen } from "../../features/inbox";
import { snippetFields } from "../../features/snippets";
import { ConversationThread } from "../../features/threads";

const text = (value: unknown) => (typeof value === "string" && value !== "" ? value : null);

/** A failed send shows its reason; the composer gives the draft back. */
async function reported(send: Promise<SendOutcome>): Promise<SendOutcome> {
  const outcome = await send;
  if (!outcome.success) errorToast(sendFailureText(outcome.error));
  return outcome;
}

function PhoneThread({ conversationId }: { conversationId: string }) {
  const selected = useStore(homeNavStore, (s) => s.selectedConversation);
  const current = selected?.id === conversationId ? selected : null;
  const contactE164 = text(current?.phoneE164);
  const phoneNumberId = text(current?.phoneNumberId);
  const footer =
    contactE164 && phoneNumberId ? (
      <Composer
        conversationId={conversationId}
        enableAttach
        snippets={{ phoneNumberId, fields: snippetFields(text(current?.contactName), null) }}
        onSend={(body, files) => reported(sendSms(phoneNumberId, contactE164, body, files))}
      />
    ) : undefined;
  return (
    <ConversationThread
      key={conversationId}
      conversationId={conversationId}
      footer={footer}
      // Looked at while open: everything up to now (on the service's clock) is seen.
      markSeen={contactE164 ? () => void markSeen(contactE164, serverNow() ?? Date.now()) : undefined}
      // A call opens in the call panel on its comments; a text in the message comments.
      onOpenComments={(entryId, kind) => (kind === "call" ? openCallPanel(entryId, { tab: "comments", otherPartyName: text(current?.contactName) }) : openMessageComments({ parentId: entryId, phoneNumberId }))}
    />
  );
}

export function inboxThread(conversationId: string | null) {
  if (!conversationId) return null;
  return <PhoneThread conversationId={conversationId} />;
}

function TeamThread({ conversationId }: { conversationId: string }) {
  // A direct chat is opened by its teammate; group chats have no send of their own here.
  const teammateId = useStore(homeNavStore, (s) => (s.context === "team" ? s.selectedUserId : null));
  const footer =
    teammateId && teammateId !== conversationId ? (
      <Composer conversationId={conversationId} onSend={(body) => reported(sendMessage(teammateId, body))} />
    ) : undefined;
  return <ConversationThread key={conversationId} conversationId={conversationId} footer={footer} />;
}

export function teamThread(conversationId: string | null) {
  if (!conversationId) return null;
  return <TeamThread conversationId={conversationId} />;
}
