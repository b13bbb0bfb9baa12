import { createPersistedStore, storedObject } from "../stores/persisted-store";
import { hasStoredKey, readLegacyJson } from "./legacyKey";

export type SectionId = "numbers" | "views" | "team" | "call_queues";
export const DEFAULT_SECTION_ORDER: readonly SectionId[] = ["numbers", "views", "team", "call_queues"];
export const SECTION_ORDER_KEY = "quillmere-sidebar-sections";
export const LEGACY_SECTION_ORDER_KEY = "quillmere-sidebar-section-order";

const isSectionId = (id: unknown): id is SectionId => typeof id === "string" && (DEFAULT_SECTION_ORDER as readonly string[]).includes(id);

/** Unknown ids and repeats dropped, missing ids appended in the default order; anything but a list gives the default. */
export function normaliseSectionOrder(stored: unknown): SectionId[] {
  const order: SectionId[] = [];
  if (Array.isArray(stored)) for (const id of stored) if (isSectionId(id) && !order.includes(id)) order.push(id);
  for (const id of DEFAULT_SECTION_ORDER) if (!order.includes(id)) order.push(id);
  return order;
}

export interface SectionReorder {
  canMoveUp: boolean;
  canMoveDown: boolean;
  onMoveUp(): void;
  onMoveDown(): void;
}

export interface SectionOrderState {
  order: SectionId[];
  move(id: SectionId, by: -1 | 1): void;
}

/** The order with the section swapped with its neighbour; unchanged at the ends. */
export function moveSection(order: readonly SectionId[], id: SectionId, by: -1 | 1): SectionId[] {
  const at = order.indexOf(id);
  const to = at + by;
  if (at < 0 || to < 0 || to >= order.length) return [...order];
  const next = [...order];
  [next[at], next[to]] = [next[to]!, next[at]!];
  return next;
}

function seedOrder(): SectionId[] {
  return normaliseSectionOrder(hasStoredKey(SECTION_ORDER_KEY) ? undefined : readLegacyJson(LEGACY_SECTION_ORDER_KEY));
}

export const sectionOrderStore = createPersistedStore<SectionOrderState>(
  SECTION_ORDER_KEY,
  (set, get) => ({
    order: seedOrder(),
    move: (id, by) => set({ order: moveSection(get().order, id, by) }),
  }),
  {
    resetOnSignOut: true,
    partialize: (s) => ({ order: s.order }),
    sanitize: (stored) => ({ order: normaliseSectionOrder(storedObject(stored)?.order) }),
  },
);

export function reorderFor(id: SectionId, order: readonly SectionId[] = sectionOrderStore.getState().order): SectionReorder {
  const at = order.indexOf(id);
  return {
    canMoveUp: at > 0,
    canMoveDown: at >= 0 && at < order.length - 1,
    onMoveUp: () => sectionOrderStore.getState().move(id, -1),
    onMoveDown: () => sectionOrderStore.getState().move(id, 1),
  };
}
