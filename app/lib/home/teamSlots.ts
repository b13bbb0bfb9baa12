// How many team members fit as rows under the inboxes.

export interface SlotMetrics {
  row: number;
  gap: number;
  reserved: number;
  min: number;
  max: number;
}

export const SIDEBAR_SLOTS: SlotMetrics = { row: 28, gap: 8, reserved: 69, min: 4, max: 5 };
export const RAIL_SLOTS: SlotMetrics = { row: 36, gap: 4, reserved: 33, min: 1, max: 20 };

/** floor((H − B − reserved − (row + gap) + gap) / (row + gap)), kept within [min, max]. */
export function teamSlots(scrollHeight: number, inboxesHeight: number, m: SlotMetrics): number {
  const step = m.row + m.gap;
  const raw = Math.floor((scrollHeight - inboxesHeight - m.reserved - step + m.gap) / step);
  if (!Number.isFinite(raw)) return m.min;
  return Math.min(m.max, Math.max(m.min, raw));
}

/** Placeholders once members are known: the rows shown, one for "More" when some do not fit, one for the invite row. */
export function teamPlaceholderCount(members: number, slots: number, inviteRow: boolean): number {
  return Math.min(members, slots) + (members > slots ? 1 : 0) + (inviteRow ? 1 : 0);
}
