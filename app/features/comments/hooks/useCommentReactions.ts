// The reactions on one comment list's comments (parent type "comment"), the
// viewer's picks shown at once and sent to the service.
import { Q, type Model } from "@nozbe/watermelondb";
import { useCallback, useEffect, useMemo, useRef } from "react";
import { addReaction, removeReaction } from "../../../lib/api";
import { database, useObservableRecords } from "../../../lib/db";
import { reactionChips, syncedEmojiOf, type ReactionChip, type ReactionRow } from "../../../lib/reactions/overlay";
import { pickReaction, reactionOverlays, useReactionOverlays } from "../../../lib/reactions/store";
import { error as errorToast } from "../../../ui/foundations/toastStore";

export interface CommentReactions {
  chipsOf(commentServerId: string): ReactionChip[];
  /** Picks an emoji on a comment: the viewer's current one takes it away, another replaces it. */
  react(commentServerId: string, emoji: string): void;
}

const observeReactions = (key: string) =>
  database
    .get<Model>("reactions")
    .query(Q.where("parent_type", "comment"), Q.where("parent_id", Q.oneOf(key.split("\u0000"))))
    .observeWithColumns(["emoji", "created_at"]);

export function useCommentReactions(commentServerIds: readonly string[], phoneNumberId: string | null, viewerId: string | null): CommentReactions {
  const key = commentServerIds.length > 0 ? commentServerIds.join("\u0000") : null;
  const { records } = useObservableRecords(key, observeReactions);
  const overlays = useReactionOverlays();

  const byParent = useMemo(() => {
    const out = new Map<string, ReactionRow[]>();
    for (const record of records) {
      const raw = record._raw as unknown as Record<string, unknown>;
      const parent = String(raw.parent_id);
      const list = out.get(parent) ?? [];
      list.push({ userId: String(raw.user_id), emoji: String(raw.emoji ?? ""), createdAt: Number(raw.created_at ?? 0) });
      out.set(parent, list);
    }
    return out;
  }, [records]);

  const latest = useRef(byParent);
  latest.current = byParent;

  // Synced rows may settle what the viewer picked.
  useEffect(() => {
    for (const id of commentServerIds) {
      const overlay = overlays.get(id);
      if (overlay && overlay.inFlight === 0) reactionOverlays.rowsChanged(id, syncedEmojiOf(byParent.get(id) ?? [], viewerId));
    }
  }, [byParent, overlays, commentServerIds, viewerId]);

  const chipsOf = useCallback((id: string) => reactionChips(byParent.get(id) ?? [], viewerId, overlays.get(id)), [byParent, overlays, viewerId]);

  const react = useCallback(
    (id: string, emoji: string) => {
      if (!phoneNumberId) return;
      const body = (e: string) => ({ parent_type: "comment", parent_id: id, emoji: e });
      void pickReaction({
        parentId: id,
        shown: chipsOf(id).find((c) => c.mine)?.emoji ?? null,
        picked: emoji,
        add: (e) => addReaction(phoneNumberId, body(e)),
        remove: (e) => removeReaction(phoneNumberId, body(e)),
        syncedMine: () => syncedEmojiOf(latest.current.get(id) ?? [], viewerId),
        onError: (text) => errorToast(text),
      });
    },
    [phoneNumberId, chipsOf, viewerId],
  );

  return { chipsOf, react };
}
