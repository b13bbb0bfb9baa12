import { create } from "zustand";

export interface ConversationPickState {
  active: boolean;
  /** Picked ids in pick order. */
  ids: readonly string[];
  /** Ids of the list now shown, in order. */
  visible: readonly string[];
  /** The last id picked without shift. */
  anchor: string | null;
  enter(): void;
  exit(): void;
  setVisible(ids: readonly string[]): void;
  pick(id: string, shift: boolean): void;
}

const sameIds = (a: readonly string[], b: readonly string[]) => a.length === b.length && a.every((id, i) => id === b[i]);

/** Picking applied to a state: a shift range between the anchor and X when both are shown, else a toggle. */
export function pickIn(state: Pick<ConversationPickState, "ids" | "visible" | "anchor">, id: string, shift: boolean): Pick<ConversationPickState, "ids" | "anchor"> {
  const { ids, visible, anchor } = state;
  if (shift && anchor !== null && anchor !== id) {
    const from = visible.indexOf(anchor);
    const to = visible.indexOf(id);
    if (from >= 0 && to >= 0) {
      const range = visible.slice(Math.min(from, to), Math.max(from, to) + 1);
      const have = new Set(ids);
      return { ids: [...ids, ...range.filter((r) => !have.has(r))], anchor };
    }
  }
  const next = ids.includes(id) ? ids.filter((x) => x !== id) : [...ids, id];
  return { ids: next, anchor: id };
}

export const conversationPickStore = create<ConversationPickState>()((set, get) => ({
  active: false,
  ids: [],
  visible: [],
  anchor: null,
  enter: () => set({ active: true, ids: [], anchor: null }),
  exit: () => set({ active: false, ids: [], anchor: null }),
  setVisible: (visible) => {
    if (!sameIds(get().visible, visible)) set({ visible: [...visible] });
  },
  pick: (id, shift) => set(pickIn(get(), id, shift)),
}));
