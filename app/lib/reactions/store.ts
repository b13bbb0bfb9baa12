// The page's reaction overlays, one store for teammate messages and comments.
import { useSyncExternalStore } from "react";
import { began, nextPick, rowsChanged, settled, type Overlays } from "./overlay";

let state: Overlays = new Map();
let seq = 0;
const listeners = new Set<() => void>();

function set(next: Overlays) {
  if (next === state) return;
  state = next;
  for (const listener of listeners) listener();
}

export const reactionOverlays = {
  get: () => state,
  subscribe(listener: () => void) {
    listeners.add(listener);
    return () => listeners.delete(listener);
  },
  /** Back to nothing (sign-out, tests). */
  reset() {
    seq = 0;
    set(new Map());
  },
  rowsChanged(parentId: string, syncedMine: string | null) {
    set(rowsChanged(state, parentId, syncedMine));
  },
};

export interface PickOptions {
  parentId: string;
  /** The viewer's emoji as shown now. */
  shown: string | null;
  picked: string;
  add(emoji: string): Promise<unknown>;
  remove(emoji: string): Promise<unknown>;
  /** The viewer's synced emoji when an answer arrives. */
  syncedMine(): string | null;
  onError?(text: string): void;
}

/** Sends a pick, showing it at once; a refused latest pick shows the synced state again. */
export async function pickReaction({ parentId, shown, picked, add, remove, syncedMine, onError }: PickOptions): Promise<void> {
  const emoji = nextPick(shown, picked);
  const mySeq = ++seq;
  set(began(state, parentId, emoji, mySeq));
  let ok = true;
  try {
    if (emoji === null) await remove(picked);
    else await add(emoji);
  } catch {
    ok = false;
    onError?.(emoji === null ? "Failed to remove reaction" : "Failed to add reaction");
  }
  set(settled(state, parentId, mySeq, ok, syncedMine()));
}

export function useReactionOverlays(): Overlays {
  return useSyncExternalStore(reactionOverlays.subscribe, reactionOverlays.get, reactionOverlays.get);
}
