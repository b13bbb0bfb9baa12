// The analytics cards: the catalogue, the layouts and the layout's operations.
export type CardWidth = "half" | "full";
export type CardGroup = "Team" | "Calls" | "Callers" | "Messages";

export interface CardInfo {
  id: string;
  title: string;
  blurb: string;
  group: CardGroup;
  width: CardWidth;
  needsTexting?: boolean;
}

export const CARD_GROUPS: readonly CardGroup[] = ["Team", "Calls", "Callers", "Messages"];

export const CARDS: readonly CardInfo[] = [
  { id: "team", title: "Team", blurb: "Answered, placed and talk time for each teammate and the AI receptionist.", group: "Team", width: "full" },
  { id: "calls", title: "Calls", blurb: "Calls per day, split by outcome or direction.", group: "Calls", width: "full" },
  { id: "answer_rate", title: "Answer rate", blurb: "Share of calls picked up, with its trend.", group: "Calls", width: "half" },
  { id: "talk_time", title: "Talk time", blurb: "Average length of an answered call, with its trend.", group: "Calls", width: "half" },
  { id: "missed_not_called_back", title: "Missed, not called back", blurb: "Missed callers nobody has rung back yet.", group: "Calls", width: "half" },
  { id: "by_line", title: "By line", blurb: "Calls and answer rate for each of your numbers.", group: "Calls", width: "half" },
  { id: "ai_receptionist", title: "AI receptionist", blurb: "How many calls the AI picked up, day by day.", group: "Calls", width: "half" },
  { id: "call_length", title: "Call length", blurb: "How long calls run, from under a minute to over 15.", group: "Calls", width: "half" },
  { id: "channel", title: "Channel", blurb: "Phone, WhatsApp and teammate calls side by side.", group: "Calls", width: "half" },
  { id: "busiest_times", title: "Busiest times", blurb: "Calls by weekday and hour.", group: "Calls", width: "full" },
  { id: "top_callers", title: "Top callers", blurb: "The numbers that call you most, saved or not.", group: "Callers", width: "half" },
  { id: "messages", title: "Messages", blurb: "Texts per day, split by direction or sender.", group: "Messages", width: "full", needsTexting: true },
];

const byId = new Map(CARDS.map((c) => [c.id, c]));
export const cardInfo = (id: string): CardInfo | undefined => byId.get(id);

export interface LayoutEntry {
  id: string;
  width: CardWidth;
}

const entries = (ids: readonly string[]): LayoutEntry[] => ids.map((id) => ({ id, width: byId.get(id)!.width }));

export const DEFAULT_LAYOUT: readonly LayoutEntry[] = entries(["team", "calls", "answer_rate", "talk_time", "missed_not_called_back", "by_line", "messages", "busiest_times"]);
/** Without customising: a fixed set. */
export const FIXED_LAYOUT: readonly LayoutEntry[] = entries(["calls", "answer_rate", "talk_time", "messages", "busiest_times"]);

/** A stored layout read back: not a list → the default; unknown or repeated ids dropped; a bad width → the card's own. */
export function readLayout(stored: unknown): LayoutEntry[] {
  if (!Array.isArray(stored)) return [...DEFAULT_LAYOUT];
  const seen = new Set<string>();
  const list: LayoutEntry[] = [];
  for (const item of stored) {
    const id = typeof item === "object" && item !== null ? (item as { id?: unknown }).id : undefined;
    if (typeof id !== "string" || seen.has(id)) continue;
    const info = byId.get(id);
    if (!info) continue;
    seen.add(id);
    const width = (item as { width?: unknown }).width;
    list.push({ id, width: width === "half" || width === "full" ? width : info.width });
  }
  return list;
}

/** The dragged card taken out and put at the target's index; unchanged when either is missing or they are the same. */
export function moveCard(layout: readonly LayoutEntry[], dragged: string, target: string): LayoutEntry[] {
  const from = layout.findIndex((e) => e.id === dragged);
  const to = layout.findIndex((e) => e.id === target);
  if (from < 0 || to < 0 || dragged === target) return [...layout];
  const list = [...layout];
  const [moved] = list.splice(from, 1);
  list.splice(to, 0, moved!);
  return list;
}

export const addCard = (layout: readonly LayoutEntry[], id: string): LayoutEntry[] => {
  const info = byId.get(id);
  return !info || layout.some((e) => e.id === id) ? [...layout] : [...layout, { id, width: info.width }];
};
export const removeCard = (layout: readonly LayoutEntry[], id: string): LayoutEntry[] => layout.filter((e) => e.id !== id);
export const setCardWidth = (layout: readonly LayoutEntry[], id: string, width: CardWidth): LayoutEntry[] => layout.map((e) => (e.id === id ? { ...e, width } : e));
