import { useCallback, useEffect, useMemo, type ReactNode } from "react";
import { useStore } from "zustand";
import { addMessageReaction, removeMessageReaction } from "../../../lib/api";
import { homeNavStore } from "../../../lib/home/homeNavStore";
import { pickReaction, useReactionOverlays, reactionOverlays } from "../../../lib/reactions/store";
import { reactionChips, syncedEmojiOf } from "../../../lib/reactions/overlay";
import * as toasts from "../../../ui/foundations/toastStore";
import { displayNumber } from "../../../lib/phone/phoneNumbers";
import type { ActivityEntry, ThreadEntry } from "../model/entries";
import { buildTimeline, type TimelineItem } from "../model/timeline";
import { useThread, type ThreadKey } from "../hooks/useThread";
import type { ConversationInfo } from "../hooks/threadSource";
import { ActivityLine } from "./ActivityLine";
import { CallBubble } from "./bubbles/CallBubble";
import { TextBubble } from "./bubbles/TextBubble";
import { WhatsappBubble, type WhatsappActions } from "./bubbles/WhatsappBubble";
import type { Sender } from "./bubbles/BubbleFrame";
import { ComposerPlaceholder, PhoneFooter } from "./ThreadFooter";
import { HeaderButton, ThreadHeader } from "./ThreadHeader";
import { ThreadList } from "./ThreadList";

export type { WhatsappActions };

export type CallTarget = { kind: "number"; to: string; fromNumberId: string | null } | { kind: "teammate"; userId: string; name: string };

/** A hook: keeps the thread's seen time up with its entries and answers the seen time found on opening. */
export type ThreadSeenHook = (entries: readonly ThreadEntry[], conversation: ConversationInfo | null) => number | null;

const noSeenRule: ThreadSeenHook = () => null;

/**
 * One conversation as a time-ordered list, read live from the local
 * database. The places other screens fill come in as props:
 *
 * - `footer`: the composer. A phone thread shows it only while its number can
 *   text (a notice otherwise); without one a disabled placeholder stands in.
 * - `headerActions`: the ownership controls (assignee picker, archive toggle)
 *   and the "More" menu, drawn at the header's end.
 *   Both may be given as a function of the conversation shown (its server id
 *   is "" while it is unstarted).
 * - `onOpenComments(entryId, kind)`: opens the comments of a call or text of a
 *   phone thread (the entry's server id and "call" or "sms"); without it
 *   entries are not commentable.
 * - `useSeen(entries)`: the thread's seen rule, called as a hook on every
 *   render with the entries drawn: it keeps the conversation's seen time up
 *   with them and answers the seen time found on opening, which places "New".
 * - `seenAt`: a seen time given from outside instead (the address-bar thread).
 * - `hiddenEntries`: server ids of entries left out (a failed message that
 *   went again).
 * - `renderActivity(entry, {newest})`: draws an assignment line (`newest` for
 *   the thread's latest one); without it the line is plain text.
 * - `onVisibleEntries(entries)`: the entries drawn after each scroll.
 * - `whatsappActions`: Reply, React and Retry of WhatsApp messages; without
 *   them a WhatsApp bubble offers only Copy.
 * - `onBack`, `onOpenContact(e164)`, `onCall(target)`: the narrow back button,
 *   the header's contact link and its "Call" button; each is hidden without.
 *
 * The entry to open at is the home navigation's scroll target.
 */
export interface ConversationThreadProps extends ThreadKey {
  seenAt?: number | null;
  useSeen?: ThreadSeenHook;
  hiddenEntries?: ReadonlySet<string>;
  renderActivity?(entry: ActivityEntry, place: { newest: boolean }): ReactNode;
  footer?: ReactNode | ((conversation: ConversationInfo) => ReactNode);
  headerActions?: ReactNode | ((conversation: ConversationInfo) => ReactNode);
  onOpenComments?(entryId: string, kind: "call" | "sms"): void;
  onVisibleEntries?(entries: readonly ThreadEntry[]): void;
  onBack?(): void;
  onOpenContact?(e164: string): void;
  onCall?(target: CallTarget): void;
  whatsappActions?: WhatsappActions;
}

export function ConversationThread(props: ConversationThreadProps) {
  const { onOpenComments, onVisibleEntries, onBack, onOpenContact, onCall, whatsappActions, hiddenEntries, renderActivity } = props;
  const useSeen = props.useSeen ?? noSeenRule;
  const data = useThread({ conversationId: props.conversationId, teammateUserId: props.teammateUserId, phone: props.phone });
  const { conversation, people, viewerUserId } = data;
  const entries = useMemo(
    () => (hiddenEntries && hiddenEntries.size > 0 ? data.entries.filter((e) => !hiddenEntries.has(e.serverId)) : data.entries),
    [data.entries, hiddenEntries],
  );
  // The seen rule follows what the thread draws, never the clock.
  const seenOnOpening = useSeen(entries, conversation);
  const seenAt = props.seenAt ?? seenOnOpening;
  const footer = typeof props.footer === "function" ? (conversation ? props.footer(conversation) : null) : props.footer;
  const headerActions = typeof props.headerActions === "function" ? (conversation ? props.headerActions(conversation) : null) : props.headerActions;
  const kind = conversation?.kind ?? null;
  const scrollSid = useStore(homeNavStore, (s) => s.scrollToEntrySid);
  const overlays = useReactionOverlays();

  const items = useMemo(() => buildTimeline(entries, seenAt), [entries, seenAt]);
  const newestActivityId = useMemo(() => items.findLast((item) => item.type === "activity")?.id ?? null, [items]);
  const targetItemId = useMemo(() => (scrollSid ? (entries.find((e) => e.serverId === scrollSid)?.id ?? null) : null), [entries, scrollSid]);

  // Synced reaction rows may settle what the viewer picked.
  useEffect(() => {
    for (const [parentId, overlay] of overlays) {
      if (overlay.inFlight > 0) continue;
      reactionOverlays.rowsChanged(parentId, syncedEmojiOf(data.reactionsByParent.get(parentId) ?? [], viewerUserId));
    }
  }, [data.reactionsByParent, overlays, viewerUserId]);

  const onRangeChange = useCallback(
    (first: number, last: number) => {
      if (!onVisibleEntries) return;
      const shown = items.slice(first, last + 1).flatMap((item) => (item.type === "entry" || item.type === "activity" ? [item.entry as ThreadEntry] : []));
      onVisibleEntries(shown);
    },
    [items, onVisibleEntries],
  );

  const contactNumber = data.contactNumber;
  const contactLabel = data.contactName ?? (contactNumber ? displayNumber(contactNumber) : null);
  const teammate = props.teammateUserId ? people.get(props.teammateUserId) : kind === "team" ? otherMember(conversation?.directKey ?? null, viewerUserId, people) : undefined;
  const teammateName = teammate?.name?.trim() || teammate?.email || "Teammate";
  const me: Sender = { name: data.me.name ?? data.me.email ?? "You", photoUrl: data.me.photoUrl };
  const contactSender: Sender = { name: kind === "team" ? teammateName : (contactLabel ?? "Contact"), photoUrl: kind === "team" ? (teammate?.photoUrl ?? null) : null };

  const senderOf = (entry: ThreadEntry): Sender => {
    if (entry.kind === "call" && entry.direction === "outgoing" && entry.handledByName) return { name: entry.handledByName, photoUrl: entry.handledByUserId ? (people.get(entry.handledByUserId)?.photoUrl ?? null) : null };
    return "direction" in entry && entry.direction === "outgoing" ? me : contactSender;
  };

  const renderItem = (item: TimelineItem, tinted: boolean): ReactNode => {
    switch (item.type) {
      case "date":
        return <div data-date="" className="py-3 text-center text-[12px] leading-[20px] font-medium text-fg-muted">{item.label}</div>;
      case "time":
        return <div className="pt-1 text-center text-[11px] leading-[16px] text-fg-subtle">{item.label}</div>;
      case "new":
        return (
          <div data-new-divider="" className="flex items-center gap-2 px-4 py-1 text-[11px] leading-[16px] font-semibold text-danger">
            <span className="h-px flex-1 bg-danger/40" />
            New
            <span className="h-px flex-1 bg-danger/40" />
          </div>
        );
      case "activity":
        if (kind !== "phone") return null;
        return renderActivity ? renderActivity(item.entry, { newest: item.id === newestActivityId }) : <ActivityLine entry={item.entry} people={people} viewerId={viewerUserId} />;
      case "entry":
        return (
          <div data-entry={item.entry.kind} data-server-id={item.entry.serverId} data-tinted={tinted ? "" : undefined} className="transition-colors duration-700" style={{ background: tinted ? "rgba(250, 204, 21, 0.22)" : undefined }}>
            {renderEntry(item.entry)}
          </div>
        );
    }
  };

  const renderEntry = (entry: Exclude<ThreadEntry, { kind: "activity" }>): ReactNode => {
    const commentable = kind === "phone" && onOpenComments && (entry.kind === "sms" || (entry.kind === "call" && !entry.isTeammateCall));
    const openComments = commentable ? () => onOpenComments!(entry.serverId, entry.kind === "call" ? "call" : "sms") : undefined;
    const comments = data.commentThreadByParent.get(entry.serverId);
    switch (entry.kind) {
      case "call":
        return <CallBubble entry={entry} channel={kind === "whatsapp" ? "whatsapp" : "app"} sender={senderOf(entry)} comments={comments} onOpenComments={openComments} />;
      case "sms":
        return <TextBubble entry={entry} sender={senderOf(entry)} comments={comments} onOpenComments={openComments} />;
      case "chat_message": {
        if (entry.pending) return <TextBubble entry={entry} sender={me} />;
        const rows = data.reactionsByParent.get(entry.serverId) ?? [];
        const chips = reactionChips(rows, viewerUserId, overlays.get(entry.serverId));
        const shown = chips.find((c) => c.mine)?.emoji ?? null;
        const react = (emoji: string) =>
          void pickReaction({
            parentId: entry.serverId,
            shown,
            picked: emoji,
            add: (e) => addMessageReaction(entry.serverId, { emoji: e }),
            remove: (e) => removeMessageReaction(entry.serverId, { emoji: e }),
            syncedMine: () => syncedEmojiOf(data.reactionsByParent.get(entry.serverId) ?? [], viewerUserId),
            onError: (text) => toasts.error(text),
          });
        return <TextBubble entry={entry} sender={senderOf(entry)} chips={chips} onReact={react} />;
      }
      case "whatsapp":
        return <WhatsappBubble entry={entry} sender={senderOf(entry)} contactName={data.contactName} actions={whatsappActions} />;
    }
  };

  const header = (() => {
    if (kind === "team") {
      return (
        <ThreadHeader
          title={teammateName}
          photo={{ name: teammateName, photoUrl: teammate?.photoUrl ?? null }}
          actions={
            <>
              {headerActions}
              {onCall && props.teammateUserId ? <HeaderButton label={`Call ${teammateName}`} icon="phone" onClick={() => onCall({ kind: "teammate", userId: props.teammateUserId!, name: teammateName })} /> : null}
            </>
          }
          onBack={onBack}
        />
      );
    }
    const number = contactNumber ? displayNumber(contactNumber) : null;
    // A WhatsApp chat is named as its list row: the saved contact, else the number.
    const title = kind === "whatsapp" ? ((data.contactSaved ? data.contactName : number) ?? "WhatsApp") : (contactLabel ?? "Conversation");
    const named = kind === "whatsapp" ? data.contactSaved : data.contactName !== null;
    const identityName = (kind === "whatsapp" && !data.contactSaved ? number : data.contactName) ?? number ?? "";
    return (
      <ThreadHeader
        title={title}
        subtitle={named ? number : null}
        identityAction={
          onOpenContact && contactNumber
            ? { label: data.contactSaved ? `Contact ${identityName}` : `Save ${identityName} as a contact`, onSelect: () => onOpenContact(contactNumber) }
            : null
        }
        actions={
          <>
            {headerActions}
            {kind === "phone" && onCall && contactNumber ? <HeaderButton label="Call" icon="phone" onClick={() => onCall({ kind: "number", to: contactNumber, fromNumberId: data.sendFromNumberId })} /> : null}
          </>
        }
        onBack={onBack}
      />
    );
  })();

  // Stays the same when an unstarted conversation starts, so the list is not placed again.
  const listKey = props.phone ? `phone:${props.phone.phoneNumberId}:${props.phone.contactE164}` : props.teammateUserId ? `teammate:${props.teammateUserId}` : (conversation?.serverId ?? "");
  const emptyText = kind === "phone" ? "No messages or calls yet" : "No messages yet";
  const footerNode =
    kind === "phone" ? <PhoneFooter phoneNumberId={props.phone?.phoneNumberId ?? data.sendFromNumberId} smsStatus={data.phoneNumber?.smsStatus ?? null} composer={footer} /> : (footer ?? <ComposerPlaceholder />);

  return (
    <section
      data-thread={kind ?? "loading"}
      data-conversation={conversation?.serverId}
      className="flex h-full min-h-0 flex-col bg-surface"
    >
      {conversation ? header : null}
      <div className={`relative flex min-h-0 flex-1 flex-col ${kind === "whatsapp" ? "bg-[#efeae2] dark:bg-[#14120f]" : ""}`}>
        {kind === "whatsapp" ? (
          <div aria-hidden className="pointer-events-none absolute inset-0 opacity-70 dark:opacity-[0.12]" style={{ backgroundImage: "url(/whatsapp-doodle.svg)", backgroundSize: "300px", backgroundRepeat: "repeat" }} />
        ) : null}
        {data.loaded && entries.length === 0 ? (
          <div data-thread-empty="" className="flex flex-1 items-center justify-center text-[13px] text-fg-muted">
            {conversation ? emptyText : "Conversation not found"}
          </div>
        ) : (
          <ThreadList items={items} conversationKey={listKey} targetItemId={targetItemId} renderItem={renderItem} onRangeChange={onRangeChange} />
        )}
      </div>
      {conversation ? footerNode : null}
    </section>
  );
}

function otherMember(key: string | null, viewerId: string | null, people: ReadonlyMap<string, { name: string | null; email: string | null; photoUrl: string | null }>) {
  const other = key?.split(":").find((id) => id !== viewerId);
  return other ? people.get(other) : undefined;
}
