// The open conversation beside an inbox list: the thread with the inbox's
// seen marks, ownership controls, the comments panel and the composer wired in.
import { useStore } from "zustand";
import { homeNavStore } from "../../lib/home";
import { error as errorToast } from "../../ui/foundations/toastStore";
import { openCallPanel } from "../../features/calls/panel";
import { useContactName, useOpenContactForNumber } from "../../features/contacts";
import { useOptionalDialer } from "../../features/dialer";
import { openMessageComments } from "../../features/comments";
import { Composer, sendFailureText, sendMessage, sendSms, type SendOutcome } from "../../features/composer";
import { OwnershipControls, OwnershipMenuItems, useOwnedConversation } from "../../features/inbox";
import { Menu } from "../../ui/foundations/Menu";
import { useIsNarrow } from "../../ui/foundations/useIsNarrow";
import { Icon } from "../../ui/icons/Icon";
import { chatPendingKey, ConversationThread, FaceStack, pendingMessages, useTeamChat, type CallTarget, type ConversationInfo } from "../../features/threads";
import { useFlag } from "../../lib/flags";
import { useMmsAttachments, useNumberRoster } from "../../lib/numbers";
import { useThreadSnippetFields } from "./threadSnippets";
import { messageThreadSeen, phoneThreadSeen } from "./threadSeen";
import { useAssignmentLines } from "./assignmentLines";
import { useTextingGate } from "../../lib/texting";
import { TextingNotice } from "./TextingNotice";

const text = (value: unknown) => (typeof value === "string" && value !== "" ? value : null);

/** A failed send shows its reason; the composer gives the draft back. */
async function reported(send: Promise<SendOutcome>): Promise<SendOutcome> {
  const outcome = await send;
  if (!outcome.success) errorToast(sendFailureText(outcome.error));
  return outcome;
}

/** Who owns the conversation and whether it is archived: beside the title when wide, in "More" when narrow. */
export function Ownership({ conversationId }: { conversationId: string }) {
  const owned = useOwnedConversation(conversationId);
  const narrow = useIsNarrow();
  if (!owned) return null;
  if (!narrow) return <OwnershipControls conversation={owned} />;
  return (
    <Menu
      align="end"
      trigger={
        <button type="button" aria-label="More" title="More" className="flex h-8 w-8 items-center justify-center rounded-md text-fg-muted hover:bg-hover hover:text-fg">
          <Icon name="moreHorizontal" size={16} />
        </button>
      }
    >
      <OwnershipMenuItems conversation={owned} />
    </Menu>
  );
}

/** The line's users beside the title while number presence is on and the line is shared. */
function NumberPresence({ phoneNumberId }: { phoneNumberId: string | null }) {
  const on = useFlag("enable_number_presence");
  const roster = useNumberRoster(on ? phoneNumberId : null);
  if (!on || roster.length < 2) return null;
  const faces = roster.map((user) => ({ id: user.id, name: user.name, photoUrl: user.photoUrl, absent: !user.online, hint: user.online ? "Online" : "Offline" }));
  return <FaceStack people={faces} max={4} size={28} />;
}

function PhoneThread({ conversationId }: { conversationId: string }) {
  const selected = useStore(homeNavStore, (s) => s.selectedConversation);
  const current = selected?.id === conversationId ? selected : null;
  const contactE164 = text(current?.phoneE164);
  const phoneNumberId = text(current?.phoneNumberId);
  const attachOn = useMmsAttachments(phoneNumberId);
  const openContact = useOpenContactForNumber();
  const onCall = usePhoneThreadCall();
  const fields = useThreadSnippetFields(contactE164);
  const contactName = useContactName(contactE164);
  const assignmentLine = useAssignmentLines(conversationId, phoneNumberId);
  // A number that cannot text yet says why above a composer that does not send.
  const texting = useTextingGate(phoneNumberId);
  // The thread is the number's conversation with the contact, found whether or
  // not the list shows it, and drawn (unstarted) before the service has one.
  const phone = contactE164 && phoneNumberId ? { phoneNumberId, contactE164 } : null;
  const footer = (conversation: ConversationInfo) =>
    phone ? (
      <Composer
        conversationId={conversation.serverId || null}
        enableAttach={attachOn}
        snippets={{ phoneNumberId: phone.phoneNumberId, fields }}
        notice={<TextingNotice texting={texting} />}
        disabled={texting.gate.blocked}
        onSend={(body, files) => reported(sendSms(phone.phoneNumberId, phone.contactE164, body, files))}
      />
    ) : undefined;
  return (
    <ConversationThread
      // Remounted when the number or the contact changes, not when a placeholder gives way to the synced conversation.
      key={phone ? `${phone.phoneNumberId}:${phone.contactE164}` : conversationId}
      conversationId={phone ? null : conversationId}
      phone={phone}
      footer={footer}
      headerActions={(conversation) => (
        <>
          <NumberPresence phoneNumberId={phoneNumberId} />
          {conversation.unstarted ? null : <Ownership conversationId={conversation.serverId} />}
        </>
      )}
      onOpenContact={openContact}
      onCall={onCall}
      useSeen={phoneThreadSeen(contactE164)}
      renderActivity={assignmentLine}
      // A call opens in the call panel on its comments; a text in the message comments.
      onOpenComments={(entryId, kind) => (kind === "call" ? openCallPanel(entryId, { tab: "comments", otherPartyName: contactName }) : openMessageComments({ parentId: entryId, phoneNumberId }))}
    />
  );
}

/** The header's "Call": the contact, from the thread's line, in the floating call window. */
function usePhoneThreadCall(): ((target: CallTarget) => void) | undefined {
  const dialer = useOptionalDialer();
  if (!dialer) return undefined;
  return (target) => {
    if (target.kind === "number") dialer.startCall(target.to, { fromPhoneNumberId: target.fromNumberId, float: true });
  };
}

export function inboxThread(conversationId: string | null) {
  if (!conversationId) return null;
  return <PhoneThread conversationId={conversationId} />;
}

/**
 * A teammate message is drawn at once as a pending copy in its thread (kept
 * under `threadKey`); the send's answer gives the copy its server id, and a
 * failed send takes it away.
 */
export async function sendWithPendingCopy(threadKey: string, teammateId: string, body: string, send = sendMessage): Promise<SendOutcome> {
  const key = pendingMessages.add(threadKey, body);
  const outcome = await send(teammateId, body);
  if (outcome.success && outcome.serverId) pendingMessages.sent(threadKey, key, outcome.serverId);
  else if (!outcome.success) pendingMessages.drop(threadKey, [key]);
  return outcome;
}

function TeamThread({ navKey }: { navKey: string }) {
  const chat = useTeamChat(navKey);
  const onCall = useTeammateCall();
  if (!chat.loaded) return null;
  // Group chats have no send of their own here; a direct chat's first message starts it.
  const teammate = chat.teammateUserId;
  const footer = teammate
    ? (conversation: ConversationInfo) => (
        <Composer conversationId={conversation.serverId || null} onSend={(body) => reported(sendWithPendingCopy(chatPendingKey(teammate), teammate, body))} />
      )
    : undefined;
  return (
    <ConversationThread
      key={teammate ?? chat.conversationId ?? navKey}
      conversationId={teammate ? null : (chat.conversationId ?? navKey)}
      teammateUserId={teammate}
      footer={footer}
      onCall={teammate ? onCall : undefined}
      useSeen={messageThreadSeen(teammate ? null : (chat.conversationId ?? navKey))}
    />
  );
}

/** The direct chat's "Call {name}", while teammate calls are on. */
function useTeammateCall(): ((target: CallTarget) => void) | undefined {
  const dialer = useOptionalDialer();
  const callsOn = useFlag("enable_teammate_calls");
  if (!dialer || !callsOn) return undefined;
  return (target) => {
    if (target.kind === "teammate") dialer.callTeammate({ userId: target.userId, displayName: target.name });
  };
}

/** The team inbox's open chat, by the navigation's key: a teammate's user id (direct chat) or a group's conversation id. */
export function teamThread(navKey: string | null) {
  if (!navKey) return null;
  return <TeamThread navKey={navKey} />;
}
