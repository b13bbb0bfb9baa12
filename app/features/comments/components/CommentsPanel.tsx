import { useEffect, useMemo, useRef, useState } from "react";
import { useStore } from "zustand";
import { usePageAttention } from "../../../lib/attention";
import { useFlag } from "../../../lib/flags";
import { bodyAsText } from "../../../lib/mentions/tokens";
import { currentUserStore } from "../../../lib/stores/current-user-store";
import { relativeTimeLabel } from "../../../lib/sync/relativeTime";
import { Avatar } from "../../../ui/foundations/Avatar";
import { copyText } from "../../../ui/foundations/clipboard";
import { cn } from "../../../ui/foundations/cn";
import { Menu, MenuItem } from "../../../ui/foundations/Menu";
import { error as errorToast } from "../../../ui/foundations/toastStore";
import { Icon } from "../../../ui/icons/Icon";
import { MentionEditor, type MentionEditorHandle } from "../../../ui/mention-editor";
import { commentsSeenMarker, type CommentsSeenMarker } from "../commentsSeen";
import { useComments, type CommentParent } from "../hooks/useComments";
import { useCommentReactions } from "../hooks/useCommentReactions";
import type { ReactionChip } from "../../../lib/reactions/overlay";
import { ReactionChips, ReactionChoices } from "../../../ui/reactions";
import { useNumberRoster } from "../hooks/useRoster";
import { rosterNames } from "../../../ui/mentions";
import type { CommentItem } from "../pendingComments";
import { mentionCandidates, type RosterPerson } from "../roster";
import { MentionBody } from "../../../ui/mentions";

export interface CommentsPanelProps extends CommentParent {
  /**
   * Called once the list has loaded and again as comments arrive, with the
   * newest confirmed comment's time, while someone looks at the page (for
   * seen marks); the marker the home connected when not given.
   */
  onSeen?: CommentsSeenMarker;
}

/** The name shown for a comment's author: roster, else what a comment recorded, else "Member". */
function authorName(userId: string, roster: readonly RosterPerson[], items: readonly CommentItem[]): string {
  const person = roster.find((p) => p.id === userId);
  if (person) return person.name;
  for (const item of items) {
    for (const m of item.mentions as Array<{ user_id?: unknown; name?: unknown }>) {
      if (m?.user_id === userId && typeof m.name === "string" && m.name.trim()) return m.name.trim();
    }
  }
  return "Member";
}

/** The comment list and its composer, for the side panel of a text and the call panel's tab. */
export function CommentsPanel({ parentType, parentId, phoneNumberId, onSeen }: CommentsPanelProps) {
  const viewerId = useStore(currentUserStore, (s) => s.userId);
  const mentionsOn = useFlag("enable_comment_mentions");
  const roster = useNumberRoster(phoneNumberId);
  const names = useMemo(() => rosterNames(roster), [roster]);
  const people = useMemo(() => mentionCandidates(roster, viewerId), [roster, viewerId]);
  const { items, loaded, canPost, post } = useComments({ parentType, parentId, phoneNumberId }, viewerId);

  // Opening the list marks the parent's comments seen, and keeps them so while it stays open and looked at.
  const looking = usePageAttention();
  const newestConfirmed = items.reduce((max, item) => (item.pending ? max : Math.max(max, item.createdAt)), 0);
  const markSeen = onSeen ?? commentsSeenMarker();
  useEffect(() => {
    if (loaded && looking && newestConfirmed > 0) markSeen?.(parentId, newestConfirmed);
  }, [loaded, looking, newestConfirmed, parentId, markSeen]);

  const serverIds = useMemo(() => items.flatMap((item) => (item.serverId && !item.pending ? [item.serverId] : [])), [items]);
  const reactions = useCommentReactions(serverIds, phoneNumberId, viewerId);

  const list = useRef<HTMLDivElement>(null);
  useEffect(() => {
    const el = list.current;
    if (el) el.scrollTop = el.scrollHeight;
  }, [items.length]);

  return (
    <div className="flex h-full min-h-0 flex-col">
      <div ref={list} className="min-h-0 flex-1 overflow-y-auto px-3 py-3" data-comment-list="">
        {loaded && items.length === 0 ? (
          <p className="py-8 text-center text-[13px] text-fg-subtle">No comments yet.</p>
        ) : (
          <ul className="flex flex-col gap-3">
            {items.map((item) => (
              <CommentBubble
                key={item.key}
                item={item}
                mine={item.userId === viewerId}
                author={authorName(item.userId, roster, items)}
                photoUrl={roster.find((p) => p.id === item.userId)?.photoUrl ?? null}
                names={names}
                viewerId={viewerId}
                chips={item.serverId && !item.pending ? reactions.chipsOf(item.serverId) : []}
                // A comment the service has not confirmed yet cannot carry reactions.
                onReact={item.serverId && !item.pending && phoneNumberId ? (emoji) => reactions.react(item.serverId!, emoji) : undefined}
              />
            ))}
          </ul>
        )}
      </div>
      <CommentComposer disabled={!canPost} mentions={mentionsOn} people={people} post={post} />
    </div>
  );
}

interface CommentBubbleProps {
  item: CommentItem;
  mine: boolean;
  author: string;
  photoUrl: string | null;
  names: ReadonlyMap<string, string>;
  viewerId: string | null;
  chips: readonly ReactionChip[];
  onReact?: (emoji: string) => void;
}

function CommentBubble({ item, mine, author, photoUrl, names, viewerId, chips, onReact }: CommentBubbleProps) {
  const [menuOpen, setMenuOpen] = useState(false);
  const [reacting, setReacting] = useState(false);
  const copy = () => {
    const text = bodyAsText(item.body, (id) => (id === viewerId?.toLowerCase() ? null : names.get(id)) ?? recorded(item, id));
    void copyText(text);
  };
  return (
    <li data-comment={item.key} data-server-id={item.serverId ?? undefined} data-pending={item.pending || undefined} className={cn("group flex w-full gap-2", mine && "flex-row-reverse", item.pending && "opacity-60")}>
      <Avatar name={author} photoUrl={photoUrl} teammate size={28} />
      <div className={cn("flex min-w-0 flex-1 flex-col gap-0.5", mine && "items-end")}>
        <div className={cn("flex items-center gap-1.5 text-[12px] text-fg-muted", mine && "flex-row-reverse")}>
          <span className="font-medium text-fg">{author}</span>
          <span>{relativeTimeLabel(new Date(item.createdAt))}</span>
          <Menu
            open={menuOpen}
            onOpenChange={(next) => {
              setMenuOpen(next);
              if (!next) setReacting(false);
            }}
            width={reacting ? "auto" : "narrow"}
            trigger={
              <button type="button" aria-label="Comment options" className="rounded p-0.5 opacity-0 group-hover:opacity-100 focus-visible:opacity-100 hover:bg-hover data-[popup-open]:opacity-100">
                <Icon name="moreHorizontal" size={14} />
              </button>
            }
          >
            {reacting ? (
              <ReactionChoices
                onPick={(emoji) => {
                  setMenuOpen(false);
                  setReacting(false);
                  onReact?.(emoji);
                }}
              />
            ) : (
              <>
                {onReact ? (
                  <MenuItem closeOnClick={false} onSelect={() => setReacting(true)}>
                    React
                  </MenuItem>
                ) : null}
                <MenuItem onSelect={copy}>Copy</MenuItem>
              </>
            )}
          </Menu>
        </div>
        <div className={cn("w-full rounded-[10px] px-3 py-2 text-[14px] leading-[20px]", chips.length > 0 && "pb-3", mine ? "bg-accent-soft text-fg" : "bg-sunken text-fg")}>
          <MentionBody body={item.body} mentions={item.mentions} roster={names} viewerId={viewerId} />
        </div>
        <ReactionChips chips={chips} onPick={onReact} align={mine ? "end" : "start"} />
      </div>
    </li>
  );
}

function recorded(item: CommentItem, id: string): string | null {
  for (const m of item.mentions as Array<{ user_id?: unknown; name?: unknown }>) {
    if (typeof m?.user_id === "string" && m.user_id.toLowerCase() === id && typeof m.name === "string") return m.name;
  }
  return null;
}

function CommentComposer({ disabled, mentions, people, post }: { disabled: boolean; mentions: boolean; people: RosterPerson[]; post: (body: string) => Promise<{ success: boolean; error?: string }> }) {
  const editor = useRef<MentionEditorHandle>(null);
  const [empty, setEmpty] = useState(true);
  const submit = async (raw?: string) => {
    const text = (raw ?? editor.current?.getText() ?? "").trim();
    if (!text || disabled) return;
    editor.current?.clear();
    const result = await post(text);
    if (!result.success) {
      // The text comes back unless something new was typed meanwhile.
      if (!editor.current?.getText().trim()) editor.current?.setText(text);
      errorToast(result.error || "Failed to post comment");
    }
  };
  return (
    <div className="flex items-end gap-2 border-t border-line px-3 py-2.5">
      <MentionEditor
        // The rich editor takes its placeholder when it is made.
        key={disabled ? "unavailable" : "open"}
        ref={editor}
        people={people}
        mentions={mentions}
        disabled={disabled}
        placeholder={disabled ? "Comments unavailable" : "Write comment"}
        ariaLabel="Comment"
        onChange={(text) => setEmpty(!text.trim())}
        onSubmit={(text) => void submit(text)}
        className="min-w-0 flex-1"
      />
      <button
        type="button"
        aria-label="Send comment"
        disabled={disabled || empty}
        onClick={() => void submit()}
        className="mb-0.5 inline-flex size-8 shrink-0 items-center justify-center rounded-full bg-accent text-accent-fg disabled:opacity-40"
      >
        <Icon name="arrowUpRight" size={16} />
      </button>
    </div>
  );
}
