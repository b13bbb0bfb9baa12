// The open conversation beside an inbox list: the thread with the inbox's
// seen marks, ownership controls, the comments panel and the composer wired in.
import { useStore } from "zustand";
import { homeNavStore } from "../../lib/home";
import { error as errorToast } from "../../ui/foundations/toastStore";
import { openCallPanel } from "../../features/calls/panel";
import { useOpenContactForNumber } from "../../features/contacts";
import { useOptionalDialer } from "../../features/dialer";
import { openMessageComments } from "../../features/comments";
import { Composer, sendFailureText, sendMessage, sendSms, type SendOutcome } from "../../features/composer";
import { OwnershipControls, OwnershipMenuItems, useOwnedConversation } from "../../features/inbox";
import { Menu } from "../../ui/foundations/Menu";
import { useIsNarrow } from "../../ui/foundations/useIsNarrow";
import { Icon } from "../../ui/icons/Icon";
import { snippetFields } from "../../features/snippets";
import { ConversationThread, FaceStack, pendingMessages, type CallTarget } from "../../features/threads";
import { useFlag } from "../../lib/flags";
import { useNumberRoster } from "../../lib/numbers";
import { messageThreadSeen, phoneThreadSeen } from "./threadSeen";
import { useAssignmentLines } from "./assignmentLines";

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
  const openContact = useOpenContactForNumber();
  const onCall = usePhoneThreadCall();
  const assignmentLine = useAssignmentLines(conversationId, phoneNumberId);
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
      headerActions={
        <>
          <NumberPresence phoneNumberId={phoneNumberId} />
          <Ownership conversationId={conversationId} />
        </>
      }
      onOpenContact={openContact}
      onCall={onCall}
      useSeen={phoneThreadSeen(contactE164)}
      renderActivity={assignmentLine}
      // A call opens in the call panel on its comments; a text in the message comments.
      onOpenComments={(entryId, kind) => (kind === "call" ? openCallPanel(entryId, { tab: "comments", otherPartyName: text(current?.contactName) }) : openMessageComments({ parentId: entryId, phoneNumberId }))}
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
 * A teammate message is drawn at once as a pending copy in its thread; the
 * send's answer gives the copy its server id, and a failed send takes it away.
 */
export async function sendWithPendingCopy(conversationId: string, teammateId: string, body: string, send = sendMessage): Promise<SendOutcome> {
  const key = pendingMessages.add(conversationId, body);
  const outcome = await send(teammateId, body);
  if (outcome.success && outcome.serverId) pendingMessages.sent(conversationId, key, outcome.serverId);
  else if (!outcome.success) pendingMessages.drop(conversationId, [key]);
  return outcome;
}

function TeamThread({ conversationId }: { conversationId: string }) {
  // A direct chat is opened by its teammate; group chats have no send of their own here.
  const teammateId = useStore(homeNavStore, (s) => (s.context === "team" ? s.selectedUserId : null));
  const direct = teammateId && teammateId !== conversationId ? teammateId : null;
  const onCall = useTeammateCall();
  const footer = direct ? <Composer conversationId={conversationId} onSend={(body) => reported(sendWithPendingCopy(conversationId, direct, body))} /> : undefined;
  return (
    <ConversationThread
      key={conversationId}
      conversationId={conversationId}
      teammateUserId={direct}
      footer={footer}
      onCall={direct ? onCall : undefined}
      useSeen={messageThreadSeen(conversationId)}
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

export function teamThread(conversationId: string | null) {
  if (!conversationId) return null;
  return <TeamThread conversationId={conversationId} />;
}
