import { Q } from "@nozbe/watermelondb";
import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import { database, useObservableRecords, type Comment } from "../../../lib/db";
import { POST_COMMENT_FAILED, postComment, type CommentParentType } from "../api/postComment";
import { drawComments, livePendingCopies, type CommentItem, type PendingCopy, type SyncedComment } from "../pendingComments";

export interface CommentParent {
  parentType: CommentParentType;
  parentId: string;
  /** The entry's number; without one nothing can be posted. */
  phoneNumberId: string | null;
}

const observeComments = (key: string) => {
  const [parentType, parentId] = key.split("\u0000") as [string, string];
  return database
    .get<Comment>("comments")
    .query(Q.where("parent_type", parentType), Q.where("parent_id", parentId), Q.sortBy("created_at", Q.asc))
    .observeWithColumns(["body", "synced_at", "resolved_at", "edited_at"]);
};

function toSynced(row: Comment): SyncedComment {
  return {
    serverId: row._getRaw("server_id") as string,
    userId: row._getRaw("user_id") as string,
    body: row._getRaw("body") as string,
    createdAt: row._getRaw("created_at") as number,
    mentions: row.mentions,
    syncedAt: (row._getRaw("synced_at") as number) ?? 0,
  };
}

let pendingCounter = 0;

export interface CommentsState {
  items: CommentItem[];
  loaded: boolean;
  canPost: boolean;
  post(body: string): Promise<{ success: boolean; error?: string }>;
}

/** The comments under one call or text, with the viewer's copies still on their way. */
export function useComments({ parentType, parentId, phoneNumberId }: CommentParent, viewerId: string | null, now: () => number = Date.now): CommentsState {
  const { records, loaded } = useObservableRecords(parentId ? `${parentType}\u0000${parentId}` : null, observeComments);
  const synced = useMemo(() => records.map(toSynced), [records]);
  const [pending, setPending] = useState<PendingCopy[]>([]);
  const keys = useRef(new Map<string, string>());
  const posting = useRef(false);

  // A copy leaves once the synced row with its server id is here.
  useEffect(() => {
    setPending((current) => livePendingCopies(synced, current));
  }, [synced]);

  const items = useMemo(() => drawComments(synced, pending, keys.current), [synced, pending]);

  const post = useCallback(
    async (body: string) => {
      if (!phoneNumberId || posting.current) return { success: false, error: POST_COMMENT_FAILED };
      posting.current = true;
      const key = `pending-${++pendingCounter}`;
      setPending((current) => [...current, { key, body, userId: viewerId ?? "", createdAt: now(), sent: false, serverId: null }]);
      try {
        const result = await postComment({ phoneNumberId, parentType, parentId, body });
        if (result.success) {
          keys.current.set(result.serverId, key);
          setPending((current) => current.map((p) => (p.key === key ? { ...p, sent: true, serverId: result.serverId } : p)));
          return { success: true };
        }
        setPending((current) => current.filter((p) => p.key !== key));
        return { success: false, error: result.error };
      } finally {
        posting.current = false;
      }
    },
    [phoneNumberId, parentType, parentId, viewerId, now],
  );

  return { items, loaded, canPost: Boolean(phoneNumberId), post };
}
