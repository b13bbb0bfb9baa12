// The Team card's rows: one per handler, the AI receptionist among them.
import { AI_HANDLER, type HandlerCounts } from "./callReport";

export type TeamSort = "answered" | "placed" | "talk" | "messages";

export interface TeamRow {
  id: string;
  isAi: boolean;
  answered: number;
  /** None for the AI. */
  placed: number | null;
  talkSeconds: number;
  /** round(talk / calls with talk); none without such a call. */
  averageSeconds: number | null;
  messages: number | null;
  /** Share of all answered calls, 0–100; none when nobody answered. */
  share: number | null;
}

export function teamRows(handlers: ReadonlyMap<string, HandlerCounts>, sentBy: ReadonlyMap<string, number>): TeamRow[] {
  let allAnswered = 0;
  for (const h of handlers.values()) allAnswered += h.answered;
  return [...handlers].map(([id, h]) => {
    const isAi = id === AI_HANDLER;
    return {
      id,
      isAi,
      answered: h.answered,
      placed: isAi ? null : h.placed,
      talkSeconds: h.talkSeconds,
      averageSeconds: h.talkCalls > 0 ? Math.round(h.talkSeconds / h.talkCalls) : null,
      messages: isAi ? null : (sentBy.get(id) ?? 0),
      share: allAnswered > 0 ? (h.answered / allAnswered) * 100 : null,
    };
  });
}

const key: Record<TeamSort, (r: TeamRow) => number | null> = {
  answered: (r) => r.answered,
  placed: (r) => r.placed,
  talk: (r) => r.talkSeconds,
  messages: (r) => r.messages,
};

/** Descending by the chosen column; a missing value (the AI's messages) sorts last. */
export function sortTeam(rows: readonly TeamRow[], by: TeamSort): TeamRow[] {
  const read = key[by];
  return [...rows].sort((a, b) => {
    const x = read(a);
    const y = read(b);
    if (x === null || y === null) return x === y ? 0 : x === null ? 1 : -1;
    return y - x;
  });
}
