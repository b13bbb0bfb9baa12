// The viewer's reaction as it is being sent: shown at once, before the
// synced rows say so, and dropped once they agree or the latest request
// fails. Kept in memory only.

export interface ReactionOverlay {
  /** The viewer's emoji; null means the viewer's reaction removed. */
  emoji: string | null;
  /** Requests not yet answered. */
  inFlight: number;
  /** The number of the latest request (one counter for the page). */
  seq: number;
  /**
   * The viewer's synced emoji when the last answer came (undefined while
   * requests are out): a later change of it means the service moved on.
   */
  idleMine?: string | null;
}

export type Overlays = ReadonlyMap<string, ReactionOverlay>;

export interface ReactionRow {
  userId: string;
  emoji: string;
  createdAt: number;
}

export interface ReactionChip {
  emoji: string;
  count: number;
  mine: boolean;
}

const agrees = (overlay: ReactionOverlay, syncedMine: string | null) => overlay.emoji === syncedMine;

function withParent(state: Overlays, parentId: string, overlay: ReactionOverlay | null): Overlays {
  const next = new Map(state);
  if (overlay) next.set(parentId, overlay);
  else next.delete(parentId);
  return next;
}

/** A pick sent: the overlay shows it at once. */
export function began(state: Overlays, parentId: string, emoji: string | null, seq: number): Overlays {
  const inFlight = (state.get(parentId)?.inFlight ?? 0) + 1;
  return withParent(state, parentId, { emoji, inFlight, seq });
}

/** A request answered. A failed latest request drops the overlay; the last answer compares with the rows. */
export function settled(state: Overlays, parentId: string, seq: number, ok: boolean, syncedMine: string | null): Overlays {
  const overlay = state.get(parentId);
  if (!overlay) return state;
  if (!ok && seq === overlay.seq) return withParent(state, parentId, null);
  const inFlight = Math.max(0, overlay.inFlight - 1);
  if (inFlight > 0) return withParent(state, parentId, { ...overlay, inFlight });
  if (agrees(overlay, syncedMine)) return withParent(state, parentId, null);
  return withParent(state, parentId, { ...overlay, inFlight, idleMine: syncedMine });
}

/** The synced rows changed: an idle overlay goes once they agree, or once the viewer's row moved since it went idle. */
export function rowsChanged(state: Overlays, parentId: string, syncedMine: string | null): Overlays {
  const overlay = state.get(parentId);
  if (!overlay || overlay.inFlight > 0) return state;
  if (agrees(overlay, syncedMine)) return withParent(state, parentId, null);
  if (overlay.idleMine !== undefined && overlay.idleMine !== syncedMine) return withParent(state, parentId, null);
  return state;
}

/** The viewer's synced emoji on one parent: the latest of their rows. */
export function syncedEmojiOf(rows: readonly ReactionRow[], viewerId: string | null): string | null {
  let latest: ReactionRow | null = null;
  for (const row of rows) if (row.userId === viewerId && (!latest || row.createdAt >= latest.createdAt)) latest = row;
  return latest && latest.emoji !== "" ? latest.emoji : null;
}

/**
 * The chips of one parent: every user's latest emoji in the order of their
 * reaction, the viewer's own last (the overlay's when there is one), grouped
 * by emoji.
 */
export function reactionChips(rows: readonly ReactionRow[], viewerId: string | null, overlay: ReactionOverlay | undefined): ReactionChip[] {
  const latest = new Map<string, ReactionRow>();
  for (const row of [...rows].sort((a, b) => a.createdAt - b.createdAt)) {
    latest.delete(row.userId);
    latest.set(row.userId, row);
  }
  const others = [...latest.values()].filter((r) => r.userId !== viewerId && r.emoji !== "").map((r) => r.emoji);
  const mine = overlay ? overlay.emoji : syncedEmojiOf(rows, viewerId);
  const chips: ReactionChip[] = [];
  const add = (emoji: string, isMine: boolean) => {
    const chip = chips.find((c) => c.emoji === emoji);
    if (chip) {
      chip.count += 1;
      chip.mine ||= isMine;
    } else chips.push({ emoji, count: 1, mine: isMine });
  };
  for (const emoji of others) add(emoji, false);
  if (mine) add(mine, true);
  return chips;
}

/** Picking the emoji the viewer already has removes it; any other replaces it. */
export function nextPick(current: string | null, picked: string): string | null {
  return current === picked ? null : picked;
}

export const REACTION_CHOICES = ["👍", "❤️", "😂", "🔥", "🎉", "😮", "😢", "🙏", "👏", "💯", "😍", "🤝", "✅", "👀", "😅"] as const;
