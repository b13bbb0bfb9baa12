// The row the calls list and the search palette show for one stored call.
import { decodeJson } from "../db/models/jsonRules";
import { classifyCall, statusLabel, type CallStatusKind } from "./status";

type Raw = Record<string, unknown>;

export type CallRowKind = "pstn" | "whatsapp" | "internal";

export interface CallRow {
  /** The call's server id. */
  id: string;
  localId: string;
  contactName: string;
  isNamed: boolean;
  phoneE164: string;
  isSaved: boolean;
  kind: CallRowKind;
  phoneNumberId: string | null;
  conversationId: string | null;
  /** The time of day, "9:05 AM". */
  timestamp: string;
  createdAt: number;
  direction: "incoming" | "outgoing";
  status: { kind: CallStatusKind; label: string };
  /** The handler's full name for answered calls. */
  answeredBy: string | null;
  summary: string | null;
  duration: number;
  recordingUrl: string | null;
  recordingPeaks: string | null;
  hasTranscript: boolean;
  aiInsightsStatus: string | null;
}

export interface CallRowContext {
  /** Number → name of every saved contact. */
  contactNames: ReadonlyMap<string, string>;
  viewerUserId: string | null;
  canPlayRecordings: boolean;
}

const text = (v: unknown): string | null => (typeof v === "string" && v.trim() !== "" ? v : null);
const isObject = (v: unknown): v is Raw => typeof v === "object" && v !== null && !Array.isArray(v);

// Stored JSON columns arrive as text; an unreadable one counts as absent.
const json = (v: unknown): unknown => (typeof v === "string" ? (decodeJson(v) ?? null) : (v ?? null));
const jsonObject = (v: unknown): Raw | null => {
  const value = json(v);
  return isObject(value) ? value : null;
};

const personName = (p: Raw | null) => (p ? (text(p.name) ?? text(p.full_name) ?? null)?.trim() || null : null);
const personId = (p: Raw | null) => (p ? (text(p.id) ?? text(p.user_id)) : null);

function teammateName(row: Raw, viewer: string | null): string {
  const from = jsonObject(row.from_user);
  const to = jsonObject(row.to_user);
  const other = viewer !== null && personId(from) === viewer ? to : viewer !== null && personId(to) === viewer ? from : row.direction === "outgoing" ? to : from;
  return personName(other) ?? "Teammate";
}

function storedContactName(row: Raw): string | null {
  const copy = jsonObject(row.server_contact);
  const joined = copy ? [text(copy.first_name), text(copy.last_name)].map((part) => part?.trim()).filter(Boolean).join(" ") : "";
  if (joined) return joined;
  const local = jsonObject(row.local_contact);
  if (!local) return null;
  const full = text(local.full_name) ?? text(local.name) ?? [text(local.first_name), text(local.last_name)].filter(Boolean).join(" ");
  return full?.trim() || null;
}

const TIME_OF_DAY = new Intl.DateTimeFormat("en-US", { hour: "numeric", minute: "2-digit" });

export function timeOfDay(ms: number): string {
  return Number.isFinite(ms) ? TIME_OF_DAY.format(new Date(ms)) : "";
}

function firstRecording(row: Raw): { url: string | null; peaks: string | null } {
  const list = json(row.recordings);
  const recordings = Array.isArray(list) ? list.filter(isObject) : [];
  const url = text(row.recording_url) ?? text(recordings[0]?.url);
  const match = recordings.find((r) => r.url === url) ?? recordings[0];
  const peaks = match?.peaks;
  return { url, peaks: typeof peaks === "string" ? peaks : Array.isArray(peaks) ? JSON.stringify(peaks) : null };
}

const createdMs = (v: unknown) => (typeof v === "number" ? v : typeof v === "string" ? Date.parse(v) : NaN);

/** The call row of a `call_history` row (its raw columns). */
export function callRowFromRecord(row: Raw, { contactNames, viewerUserId, canPlayRecordings }: CallRowContext): CallRow {
  const kind: CallRowKind = row.kind === "whatsapp" || row.kind === "internal" ? row.kind : "pstn";
  const phoneE164 = text(row.phone_e164) ?? "";
  const formatted = text(row.formatted_number) ?? phoneE164;
  const savedName = phoneE164 ? (contactNames.get(phoneE164) ?? null) : null;
  const contactName = kind === "internal" ? teammateName(row, viewerUserId) : (storedContactName(row) ?? savedName ?? formatted);
  const callUser = jsonObject(row.call_user);
  const handlerName = personName(callUser ? { name: callUser.full_name ?? callUser.name } : null);
  const direction = row.direction === "outgoing" ? "outgoing" : "incoming";
  const status = classifyCall({
    isVoicemail: row.is_voicemail === true,
    outcome: text(row.outcome),
    missed: row.missed === true,
    direction,
    isAiHandled: row.is_ai_handled === true,
    duration: typeof row.duration === "number" ? row.duration : null,
    liveSince: typeof row.live_since === "number" ? row.live_since : null,
    handlerName,
  });
  const recording = canPlayRecordings ? firstRecording(row) : { url: null, peaks: null };
  const summary = canPlayRecordings ? (text(row.summary)?.trim() ?? null) : null;
  const created = createdMs(row.created_at);
  return {
    id: text(row.server_id) ?? String(row.id ?? ""),
    localId: String(row.id ?? ""),
    contactName,
    isNamed: kind === "internal" || contactName !== formatted,
    phoneE164,
    isSaved: savedName !== null || text(jsonObject(row.server_contact)?.id) !== null,
    kind,
    phoneNumberId: text(row.phone_number_id),
    conversationId: text(row.conversation_id),
    timestamp: timeOfDay(created),
    createdAt: created,
    direction,
    status: { kind: status.kind, label: statusLabel(status) },
    answeredBy: status.kind === "answered" ? (status.person ?? null) : null,
    summary,
    duration: typeof row.duration === "number" && Number.isFinite(row.duration) ? row.duration : 0,
    recordingUrl: recording.url,
    recordingPeaks: recording.peaks,
    hasTranscript: canPlayRecordings && (text(row.transcript_text) !== null || jsonObject(row.transcript) !== null),
    aiInsightsStatus: canPlayRecordings ? text(row.ai_insights_status) : null,
  };
}

/** A recording can be played when it has a URL and lasted. */
export function hasPlayableRecording(row: Pick<CallRow, "recordingUrl" | "duration">): boolean {
  return row.recordingUrl !== null && row.duration > 0;
}
