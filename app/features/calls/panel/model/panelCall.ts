// A stored call as the call panel shows it: the `call_history` row's columns
// read once into plain values, JSON columns decoded and checked.
import { classifyCall, type CallClassification } from "../../../../lib/calls";

type Raw = Record<string, unknown>;

export interface PanelParticipant {
  userId: string | null;
  participantType: string | null;
  fullName: string | null;
  e164: string | null;
  sipDeviceId: string | null;
}

export interface TranscriptSegment {
  speakerId: string | null;
  startMs: number | null;
  text: string;
}

export interface PanelCall {
  /** The local row id. */
  id: string;
  serverId: string;
  phoneNumberId: string | null;
  direction: "incoming" | "outgoing";
  createdAt: number;
  /** Seconds. */
  duration: number;
  status: CallClassification;
  callUserId: string | null;
  callUserName: string | null;
  participants: PanelParticipant[];
  /** The other party's number and its name as the call carried it. */
  otherE164: string | null;
  otherFormatted: string | null;
  otherContactName: string | null;
  recording: { url: string; peaks: string | null } | null;
  summary: string | null;
  /** The call carries a transcript (its segments or text may still be empty). */
  hasTranscript: boolean;
  transcriptText: string | null;
  segments: TranscriptSegment[];
}

const isObject = (v: unknown): v is Raw => typeof v === "object" && v !== null && !Array.isArray(v);
const text = (v: unknown): string | null => (typeof v === "string" && v.trim() !== "" ? v : null);

function decoded(v: unknown): unknown {
  if (typeof v !== "string") return v;
  try {
    return JSON.parse(v);
  } catch {
    return null;
  }
}

const list = (v: unknown): unknown[] => {
  const value = decoded(v);
  return Array.isArray(value) ? value : [];
};
const object = (v: unknown): Raw | null => {
  const value = decoded(v);
  return isObject(value) ? value : null;
};

/** Reads both the stored camel-case shape and a service record's snake case. */
function participant(p: Raw): PanelParticipant {
  return {
    userId: text(p.userId ?? p.user_id),
    participantType: text(p.participantType ?? p.participant_type),
    fullName: text(p.fullName ?? p.full_name),
    e164: text(p.e164),
    sipDeviceId: text(p.sipDeviceId ?? p.sip_device_id),
  };
}

function segment(s: Raw): TranscriptSegment {
  const start = s.start_ms ?? s.startMs;
  const speaker = s.speaker_id ?? s.speakerId;
  return {
    speakerId: typeof speaker === "string" || typeof speaker === "number" ? String(speaker) : null,
    startMs: typeof start === "number" && Number.isFinite(start) && start >= 0 ? start : null,
    text: typeof s.text === "string" ? s.text : "",
  };
}

/** The call's own recording URL, else the first recording with one; peaks from the recording with that URL. */
function recording(row: Raw): PanelCall["recording"] {
  const recordings = list(row.recordings).filter(isObject);
  const url = text(row.recording_url) ?? recordings.map((r) => text(r.url)).find((u) => u !== null) ?? null;
  if (!url) return null;
  const match = recordings.find((r) => r.url === url);
  return { url, peaks: match ? text(match.peaks) : null };
}

function contactName(contact: Raw | null): string | null {
  if (!contact) return null;
  const name = [contact.first_name, contact.last_name].filter((p) => typeof p === "string" && p.trim()).join(" ").trim();
  return name || text(contact.name);
}

export function panelCallFromRow(row: Raw): PanelCall {
  const direction = row.direction === "outgoing" ? "outgoing" : "incoming";
  const callUser = object(row.call_user);
  const callUserName = callUser ? (text(callUser.full_name) ?? text(callUser.name)) : null;
  const transcript = object(row.transcript);
  const duration = typeof row.duration === "number" && Number.isFinite(row.duration) && row.duration > 0 ? row.duration : 0;
  const participants = list(row.participants).filter(isObject).map(participant);
  return {
    id: String(row.id ?? ""),
    serverId: String(row.server_id ?? ""),
    phoneNumberId: text(row.phone_number_id),
    direction,
    createdAt: typeof row.created_at === "number" ? row.created_at : 0,
    duration,
    status: classifyCall({
      isVoicemail: row.is_voicemail === true,
      outcome: text(row.outcome),
      missed: row.missed === true,
      direction,
      isAiHandled: row.is_ai_handled === true,
      duration,
      liveSince: typeof row.live_since === "number" ? row.live_since : null,
      handlerName: callUserName,
    }),
    callUserId: text(row.call_user_id) ?? (callUser ? text(callUser.id) : null),
    callUserName,
    participants,
    otherE164: text(row.phone_e164),
    otherFormatted: text(row.formatted_number),
    otherContactName: contactName(object(row.local_contact)) ?? contactName(object(row.server_contact)),
    // A recording plays only with a length to play.
    recording: duration > 0 ? recording(row) : null,
    summary: text(row.summary),
    hasTranscript: transcript !== null || text(row.transcript_text) !== null,
    transcriptText: (transcript ? text(transcript.text) : null) ?? text(row.transcript_text),
    segments: transcript ? list(transcript.segments).filter(isObject).map(segment) : [],
  };
}
