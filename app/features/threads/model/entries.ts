// Thread entries: the rows of one conversation's timeline, built from the
// local tables' raw rows. Every builder here is pure, so a thread's shape is
// tested without a database.
import { isWhatsappType, type WhatsappType } from "../../../lib/whatsapp";

export type Direction = "incoming" | "outgoing";
type Raw = Record<string, unknown>;

export interface Recording {
  url: string;
  peaks: string | null;
}

export interface CallEntry {
  kind: "call";
  id: string;
  serverId: string;
  phoneNumberId: string | null;
  isTeammateCall: boolean;
  createdAt: string;
  direction: Direction;
  missed: boolean;
  outcome: string | null;
  isVoicemail: boolean;
  isAiHandled: boolean;
  duration: number;
  liveSince: number;
  recordingUrl: string | null;
  recordingPeaks: string | null;
  hasSummary: boolean;
  hasTranscript: boolean;
  aiInsightsStatus: string | null;
  teamNumberE164: string | null;
  handledByUserId: string | null;
  handledByName: string | null;
  participants: unknown[];
}

export interface SmsEntry {
  kind: "sms";
  id: string;
  serverId: string;
  phoneNumberId: string | null;
  createdAt: string;
  direction: Direction;
  sender: string;
  body: string;
  status: string;
  media: Array<{ url: string; [field: string]: unknown }>;
}

export interface ChatEntry {
  kind: "chat_message";
  id: string;
  serverId: string;
  conversationId: string;
  createdAt: string;
  direction: Direction;
  senderUserId: string;
  body: string;
  /** Set on a message still being sent. */
  pending?: boolean;
}

export interface WhatsappEntry {
  kind: "whatsapp";
  id: string;
  serverId: string;
  conversationId: string | null;
  senderId: string;
  createdAt: string;
  direction: Direction;
  messageType: WhatsappType;
  wamid: string | null;
  contextWamid: string | null;
  ourReaction: string | null;
  theirReaction: string | null;
  media: Record<string, unknown> | null;
  mediaState: string | null;
  content: Record<string, unknown>;
  template: unknown;
  error: Record<string, unknown> | null;
  body: string;
  status: string;
  updatedAt: string;
}

export interface ActivityEntry {
  kind: "activity";
  id: string;
  serverId: string;
  createdAt: string;
  eventType: string;
  actorUserId: string | null;
  subjectUserId: string | null;
  targetId: string | null;
  data: unknown;
}

export type ThreadEntry = CallEntry | SmsEntry | ChatEntry | WhatsappEntry | ActivityEntry;

/** The event types a timeline draws; the others are skipped. */
export const SHOWN_EVENT_TYPES = new Set(["conversation_assigned", "conversation_unassigned"]);

const text = (v: unknown): string | null => (typeof v === "string" && v !== "" ? v : null);
const str = (v: unknown): string => (typeof v === "string" ? v : "");
const isObject = (v: unknown): v is Raw => typeof v === "object" && v !== null && !Array.isArray(v);

function json(v: unknown): unknown {
  if (typeof v !== "string") return v ?? null;
  try {
    return JSON.parse(v);
  } catch {
    return null;
  }
}
const jsonObject = (v: unknown): Raw | null => {
  const value = json(v);
  return isObject(value) ? value : null;
};
const jsonList = (v: unknown): unknown[] => {
  const value = json(v);
  return Array.isArray(value) ? value : [];
};

/** A stored time (milliseconds or text) as an ISO text; "" when there is none. */
export function isoTime(v: unknown): string {
  const d = typeof v === "number" || typeof v === "string" ? new Date(v) : null;
  return d && !Number.isNaN(d.getTime()) ? d.toISOString() : "";
}

const idOf = (row: Raw): string => str(row.id);
const serverIdOf = (row: Raw): string => str(row.server_id);

export interface CallBuildOptions {
  viewerUserId: string | null;
  canPlayRecordings: boolean;
}

/** The recording of a call: its own URL, else the first recording with one; peaks from the one with that URL. */
export function callRecording(row: Raw): Recording | null {
  const list = jsonList(row.recordings).filter(isObject);
  const url = text(row.recording_url) ?? list.map((r) => text(r.url)).find((u) => u !== null) ?? null;
  if (!url) return null;
  const match = list.find((r) => r.url === url);
  return { url, peaks: match ? text(match.peaks) : null };
}

export function callEntry(row: Raw, { viewerUserId, canPlayRecordings }: CallBuildOptions): CallEntry {
  const internal = row.kind === "internal";
  const toUser = jsonObject(row.to_user);
  const direction: Direction = internal
    ? toUser && (toUser.id === viewerUserId || toUser.user_id === viewerUserId) ? "incoming" : "outgoing"
    : row.direction === "outgoing" || row.direction === "outbound" ? "outgoing" : "incoming";
  const recording = canPlayRecordings ? callRecording(row) : null;
  const callUser = jsonObject(row.call_user);
  const handledByName = callUser ? text(callUser.name) ?? text(callUser.full_name) : null;
  return {
    kind: "call",
    id: idOf(row),
    serverId: serverIdOf(row),
    phoneNumberId: text(row.phone_number_id),
    isTeammateCall: internal,
    createdAt: isoTime(row.created_at),
    direction,
    missed: row.missed === true,
    outcome: text(row.outcome),
    isVoicemail: row.is_voicemail === true,
    isAiHandled: row.is_ai_handled === true,
    duration: typeof row.duration === "number" && Number.isFinite(row.duration) ? row.duration : 0,
    liveSince: typeof row.live_since === "number" && row.live_since > 0 ? row.live_since : 0,
    recordingUrl: recording?.url ?? null,
    recordingPeaks: recording?.peaks ?? null,
    hasSummary: canPlayRecordings && text(row.summary) !== null,
    hasTranscript: canPlayRecordings && (text(row.transcript_text) !== null || jsonObject(row.transcript) !== null),
    aiInsightsStatus: canPlayRecordings ? text(row.ai_insights_status) : null,
    teamNumberE164: text(direction === "incoming" ? row.to_number_e164 : row.from_number_e164),
    handledByUserId: text(row.call_user_id),
    handledByName,
    participants: jsonList(row.participants),
  };
}

export function smsEntry(row: Raw): SmsEntry {
  const media = jsonList(row.media).filter((m): m is { url: string } => isObject(m) && typeof m.url === "string");
  return {
    kind: "sms",
    id: idOf(row),
    serverId: serverIdOf(row),
    phoneNumberId: text(row.phone_number_id),
    createdAt: isoTime(row.created_at),
    direction: row.direction === "inbound" ? "incoming" : "outgoing",
    sender: str(row.sender),
    body: str(row.body),
    status: str(row.status),
    media,
  };
}

export function chatEntry(row: Raw, viewerUserId: string | null): ChatEntry {
  return {
    kind: "chat_message",
    id: idOf(row),
    serverId: serverIdOf(row),
    conversationId: str(row.conversation_id),
    createdAt: isoTime(row.created_at),
    direction: viewerUserId !== null && row.sender_user_id === viewerUserId ? "outgoing" : "incoming",
    senderUserId: str(row.sender_user_id),
    body: str(row.body),
  };
}

export function whatsappEntry(row: Raw): WhatsappEntry {
  const type = str(row.message_type);
  return {
    kind: "whatsapp",
    id: idOf(row),
    serverId: serverIdOf(row),
    conversationId: text(row.conversation_id),
    senderId: str(row.sender_id),
    createdAt: isoTime(row.created_at),
    direction: row.direction === "inbound" ? "incoming" : "outgoing",
    messageType: isWhatsappType(type) ? type : "unsupported",
    wamid: text(row.wamid),
    contextWamid: text(row.context_wamid),
    ourReaction: null,
    theirReaction: null,
    media: jsonObject(row.media),
    mediaState: text(row.media_state),
    content: jsonObject(row.content) ?? {},
    template: json(row.template),
    error: jsonObject(row.error),
    body: str(row.body),
    status: str(row.status),
    updatedAt: isoTime(row.updated_at),
  };
}

export function activityEntry(row: Raw): ActivityEntry {
  return {
    kind: "activity",
    id: idOf(row),
    serverId: serverIdOf(row),
    createdAt: isoTime(row.created_at),
    eventType: str(row.event_type),
    actorUserId: text(row.actor_user_id),
    subjectUserId: text(row.subject_user_id),
    targetId: text(row.target_id),
    data: json(row.data),
  };
}

/** Merges lists ascending by creation time (ISO text order); equal times keep the order of the lists given. */
export function mergeByTime(...lists: ReadonlyArray<readonly ThreadEntry[]>): ThreadEntry[] {
  const all = lists.flat().map((entry, index) => ({ entry, index }));
  all.sort((a, b) => (a.entry.createdAt < b.entry.createdAt ? -1 : a.entry.createdAt > b.entry.createdAt ? 1 : a.index - b.index));
  return all.map((item) => item.entry);
}

export interface CommentPerson {
  userId: string;
  name: string;
  photoUrl: string | null;
}
export interface CommentThread {
  count: number;
  people: CommentPerson[];
}

export interface TeamPerson {
  name: string | null;
  email: string | null;
  photoUrl: string | null;
}

/** Comments grouped by parent server id, authors in order of their first comment. */
export function commentThreadsByParent(comments: readonly Raw[], people: ReadonlyMap<string, TeamPerson>): Map<string, CommentThread> {
  const ordered = [...comments].sort((a, b) => Number(a.created_at ?? 0) - Number(b.created_at ?? 0));
  const threads = new Map<string, CommentThread>();
  for (const comment of ordered) {
    const parent = str(comment.parent_id);
    if (!parent) continue;
    const thread = threads.get(parent) ?? { count: 0, people: [] };
    thread.count += 1;
    const userId = str(comment.user_id);
    if (!thread.people.some((p) => p.userId === userId)) {
      const person = people.get(userId);
      thread.people.push({ userId, name: person?.name?.trim() || person?.email || "Unknown user", photoUrl: person?.photoUrl ?? null });
    }
    threads.set(parent, thread);
  }
  return threads;
}

export interface PhoneRows {
  calls: readonly Raw[];
  texts: readonly Raw[];
  events: readonly Raw[];
}

/** A phone thread's entries: calls, texts and the shown activity, ascending. */
export function phoneThreadEntries(rows: PhoneRows, options: CallBuildOptions): ThreadEntry[] {
  return mergeByTime(
    rows.calls.map((row) => callEntry(row, options)),
    rows.texts.map(smsEntry),
    rows.events.map(activityEntry),
  );
}

/**
 * A WhatsApp thread's entries. Reaction messages are not rows: each sets the
 * reaction of the message it names (ours when we sent it), the latest winning
 * and an empty emoji clearing it.
 */
export function whatsappThreadEntries(rows: { messages: readonly Raw[]; calls: readonly Raw[]; events: readonly Raw[] }, options: CallBuildOptions): ThreadEntry[] {
  const messages = [...rows.messages]
    .sort((a, b) => Number(a.created_at ?? 0) - Number(b.created_at ?? 0))
    .map(whatsappEntry);
  const byWamid = new Map<string, WhatsappEntry>();
  const shown: WhatsappEntry[] = [];
  for (const message of messages) {
    if (message.messageType === "reaction") {
      const reaction = isObject(message.content.reaction) ? message.content.reaction : {};
      const target = byWamid.get(str(reaction.messageWamid));
      if (!target) continue;
      const emoji = text(reaction.emoji);
      if (message.direction === "outgoing") target.ourReaction = emoji;
      else target.theirReaction = emoji;
      continue;
    }
    if (message.wamid) byWamid.set(message.wamid, message);
    shown.push(message);
  }
  return mergeByTime(shown, rows.calls.map((row) => callEntry(row, options)), rows.events.map(activityEntry));
}

/** The `direct_key` of the chat between two users: their ids in ascending text order, joined by ":". */
export function directKey(a: string, b: string): string {
  return [a, b].sort((x, y) => (x < y ? -1 : x > y ? 1 : 0)).join(":");
}

export interface PendingMessage {
  key: string;
  body: string;
  createdAt: string;
  /** The service's id once the send answered. */
  serverId: string | null;
}

/** Pending messages still to draw: one matched by a synced message (same server id, or ours with the same body at or after it) is left out. */
export function visiblePending(pending: readonly PendingMessage[], synced: readonly ChatEntry[], viewerUserId: string | null): PendingMessage[] {
  return pending.filter(
    (p) =>
      !synced.some(
        (m) => (p.serverId !== null && m.serverId === p.serverId) || (m.senderUserId === viewerUserId && m.body === p.body && m.createdAt >= p.createdAt),
      ),
  );
}

/** Pending messages a synced message carries the server id of are done. */
export function prunePending(pending: readonly PendingMessage[], synced: readonly ChatEntry[]): PendingMessage[] {
  const ids = new Set(synced.map((m) => m.serverId));
  return pending.filter((p) => p.serverId === null || !ids.has(p.serverId));
}

export function pendingChatEntry(p: PendingMessage, conversationId: string, viewerUserId: string): ChatEntry {
  return { kind: "chat_message", id: p.key, serverId: p.key, conversationId, createdAt: p.createdAt, direction: "outgoing", senderUserId: viewerUserId, body: p.body, pending: true };
}

/** A teammate chat's entries: its messages, the pending ones not yet synced, calls (when shown) and activity. */
export function teamThreadEntries(
  rows: { messages: readonly Raw[]; calls: readonly Raw[]; events: readonly Raw[] },
  pending: readonly PendingMessage[],
  conversationId: string,
  options: CallBuildOptions,
): ThreadEntry[] {
  const synced = rows.messages.map((row) => chatEntry(row, options.viewerUserId));
  const drawn = visiblePending(pending, synced, options.viewerUserId).map((p) => pendingChatEntry(p, conversationId, options.viewerUserId ?? ""));
  return mergeByTime(synced, drawn, rows.calls.map((row) => callEntry(row, options)), rows.events.map(activityEntry));
}

function sameValue(a: unknown, b: unknown): boolean {
  if (a === b) return true;
  if (typeof a !== "object" || typeof b !== "object" || a === null || b === null) return false;
  if (Array.isArray(a) !== Array.isArray(b)) return false;
  const ka = Object.keys(a);
  const kb = Object.keys(b);
  if (ka.length !== kb.length) return false;
  return ka.every((k) => sameValue((a as Raw)[k], (b as Raw)[k]));
}

/** Keeps the previous object of every entry whose fields are all equal, so unchanged rows do not draw again. */
export function keepStable<T extends { id: string }>(next: readonly T[], previous: readonly T[]): T[] {
  const before = new Map(previous.map((e) => [e.id, e]));
  return next.map((entry) => {
    const old = before.get(entry.id);
    return old && sameValue(old, entry) ? old : entry;
  });
}
