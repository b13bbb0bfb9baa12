// Comments as drawn: the synced rows plus the viewer's copies still on their
// way, each keyed so that a copy and the row that replaces it share a key.

export interface SyncedComment {
  serverId: string;
  userId: string;
  body: string;
  createdAt: number;
  mentions: unknown[];
  syncedAt: number;
}

export interface PendingCopy {
  key: string;
  body: string;
  userId: string;
  createdAt: number;
  sent: boolean;
  serverId: string | null;
}

export interface CommentItem {
  key: string;
  serverId: string | null;
  userId: string;
  body: string;
  createdAt: number;
  mentions: unknown[];
  pending: boolean;
}

/**
 * Draws synced comments and pending copies. `keys` remembers which client key
 * a server id was drawn under, so the row keeps its key after its copy is gone.
 */
export function drawComments(synced: readonly SyncedComment[], pending: readonly PendingCopy[], keys: Map<string, string>): CommentItem[] {
  const claimed = new Set<string>();
  const items: CommentItem[] = [];
  for (const comment of synced) {
    let key = keys.get(comment.serverId);
    if (!key) {
      const copy =
        pending.find((p) => p.serverId === comment.serverId) ??
        pending.find((p) => !claimed.has(p.key) && p.serverId === null && p.userId === comment.userId && p.body === comment.body);
      key = copy?.key ?? comment.serverId;
      if (copy) keys.set(comment.serverId, copy.key);
    }
    claimed.add(key);
    items.push({ key, serverId: comment.serverId, userId: comment.userId, body: comment.body, createdAt: comment.createdAt, mentions: comment.mentions, pending: comment.syncedAt === 0 });
  }
  for (const copy of pending) {
    if (claimed.has(copy.key)) continue;
    items.push({ key: copy.key, serverId: copy.serverId, userId: copy.userId, body: copy.body, createdAt: copy.createdAt, mentions: [], pending: !copy.sent });
  }
  return items;
}

/** Copies still wanted: those whose server id no synced comment carries yet. */
export function livePendingCopies(synced: readonly SyncedComment[], pending: readonly PendingCopy[]): PendingCopy[] {
  const ids = new Set(synced.map((c) => c.serverId));
  const next = pending.filter((p) => !(p.serverId && ids.has(p.serverId)));
  return next.length === pending.length ? (pending as PendingCopy[]) : next;
}
