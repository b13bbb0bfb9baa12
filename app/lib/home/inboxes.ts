// The sidebar's Inboxes: which entries exist, which the user shows, in what order.

export type InboxKind = "number" | "whatsapp" | "team_chat";

export interface InboxEntry {
  serverId: string;
  name: string;
  /** Formatted for display. */
  number: string;
  emoji?: string | null;
  kind: InboxKind;
}

export const TEAM_CHAT_ID = "__team_chat__";

export const TEAM_CHAT_ENTRY: InboxEntry = {
  serverId: TEAM_CHAT_ID,
  name: "Team chat",
  number: "Direct messages",
  emoji: "👥",
  kind: "team_chat",
};

/** At most this many numbers (entries other than the team chat) are shown when a bought number is added. */
export const MAX_SHOWN_PURCHASED = 5;

export interface NumberRowLike {
  serverId: string;
  phoneNumber: string;
  name: string | null;
  emoji: string | null;
  channel: string | null;
}

export interface SenderRowLike {
  serverId: string;
  e164: string;
  displayName: string | null;
}

/** Every inbox the user could show: the lines, then (with WhatsApp on) the senders, then the team chat. */
export function availableInboxes(
  numbers: readonly NumberRowLike[],
  senders: readonly SenderRowLike[],
  whatsappOn: boolean,
  format: (e164: string) => string,
): InboxEntry[] {
  const lines = numbers
    .filter((n) => n.channel !== "whatsapp")
    .map<InboxEntry>((n) => ({ serverId: n.serverId, name: n.name?.trim() || "Number", number: format(n.phoneNumber), emoji: n.emoji, kind: "number" }));
  const whatsapp = whatsappOn
    ? senders.map<InboxEntry>((s) => ({ serverId: s.serverId, name: s.displayName?.trim() || "WhatsApp", number: format(s.e164), kind: "whatsapp" }))
    : [];
  return [...lines, ...whatsapp, TEAM_CHAT_ENTRY];
}

/**
 * The entries shown, in order: the saved ids (or every available one when
 * nothing is saved) mapped to available entries; the team chat only while
 * the team has more than one member, appended when the ids lack it.
 */
export function shownInboxes(available: readonly InboxEntry[], saved: readonly string[] | null, memberCount: number): InboxEntry[] {
  const byId = new Map(available.map((e) => [e.serverId, e]));
  const ids = saved ?? available.map((e) => e.serverId);
  const shown: InboxEntry[] = [];
  for (const id of ids) {
    const entry = byId.get(id);
    if (entry && !shown.includes(entry)) shown.push(entry);
  }
  const teamChatShown = memberCount > 1;
  const withoutTeamChat = shown.filter((e) => e.kind !== "team_chat");
  if (!teamChatShown) return withoutTeamChat;
  return shown.some((e) => e.kind === "team_chat") ? shown : [...shown, TEAM_CHAT_ENTRY];
}

/** What "Save" of the view dialog stores: with one member the team chat id goes along, so it shows once a teammate joins. */
export function idsToSave(ids: readonly string[], memberCount: number): string[] {
  const unique = [...new Set(ids)];
  if (memberCount <= 1 && !unique.includes(TEAM_CHAT_ID)) unique.push(TEAM_CHAT_ID);
  return unique;
}

/** The saved list with a bought number added before the team chat, or null when nothing changes. */
export function withPurchased(saved: readonly string[] | null, id: string): string[] | null {
  if (saved === null || saved.includes(id)) return null;
  if (saved.filter((s) => s !== TEAM_CHAT_ID).length >= MAX_SHOWN_PURCHASED) return null;
  const at = saved.indexOf(TEAM_CHAT_ID);
  return at < 0 ? [...saved, id] : [...saved.slice(0, at), id, ...saved.slice(at)];
}

/** The active number, or the first shown number when the shown numbers do not include it. */
export function activeNumberFallback(shown: readonly InboxEntry[], activeNumberId: string | null): string | null {
  const numbers = shown.filter((e) => e.kind === "number");
  if (activeNumberId !== null && numbers.some((e) => e.serverId === activeNumberId)) return activeNumberId;
  return numbers[0]?.serverId ?? activeNumberId;
}
