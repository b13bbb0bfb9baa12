// A synced "call_log" record turned into the call-log shape the call table stores.
import type { CallLog, CallTranscript } from "../db";
import { relativeTimeLabel } from "./relativeTime";

type Fields = Record<string, unknown>;

const isObject = (value: unknown): value is Fields => typeof value === "object" && value !== null && !Array.isArray(value);
const orNull = (value: unknown) => (value === undefined ? null : value);

function number(value: unknown): Fields {
  return isObject(value) ? value : {};
}

function recordings(value: unknown): unknown[] | null {
  if (!Array.isArray(value) || value.length === 0) return null;
  return value.map((item) => {
    const r = isObject(item) ? item : {};
    return {
      id: orNull(r.id),
      url: orNull(r.url),
      peaks: orNull(r.peaks),
      startedAt: orNull(r.started_at),
      endedAt: orNull(r.ended_at),
    };
  });
}

function participants(value: unknown): Fields[] | null {
  if (!Array.isArray(value) || value.length === 0) return null;
  return value.map((item) => {
    const p = isObject(item) ? item : {};
    return {
      userId: orNull(p.user_id),
      participantType: orNull(p.participant_type),
      fullName: orNull(p.full_name),
      e164: orNull(p.e164),
      sipDeviceId: orNull(p.sip_device_id),
      joinedAt: orNull(p.joined_at),
      leftAt: orNull(p.left_at),
    };
  });
}

function liveSince(record: Fields): number {
  if (record.call_status !== "answered" || (record.ended_at !== undefined && record.ended_at !== null)) return 0;
  const started = typeof record.started_at === "string" || typeof record.started_at === "number" ? new Date(record.started_at).getTime() : NaN;
  return Number.isFinite(started) ? started : 0;
}

export function callLogFromRecord(record: Fields & { id: string }, now: Date = new Date()): CallLog {
  const outbound = record.direction === "outbound";
  const other = number(outbound ? record.to_number : record.from_number);
  const created = typeof record.created_at === "string" || typeof record.created_at === "number" ? new Date(record.created_at) : null;
  const people = participants(record.participants);
  const endedAt = record.ended_at;
  return {
    id: record.id,
    phoneNumberId: (record.phone_number_id as string | undefined) ?? null,
    conversationId: (record.conversation_id as string | undefined) ?? null,
    direction: outbound ? "outgoing" : "incoming",
    time: created && !Number.isNaN(created.getTime()) ? relativeTimeLabel(created, now) : "",
    createdAt: (record.created_at as string | number | undefined) ?? null,
    duration: typeof record.duration === "number" ? record.duration : 0,
    missed: record.missed === true && endedAt !== undefined && endedAt !== null,
    outcome: (record.outcome as string | undefined) ?? null,
    liveSince: liveSince(record),
    phoneE164: (other.normal as string | undefined) ?? null,
    formattedNumber: (other.formatted as string | undefined) ?? null,
    serverContact: orNull(other.contact),
    fromNumberE164: (number(record.from_number).normal as string | undefined) ?? null,
    toNumberE164: (number(record.to_number).normal as string | undefined) ?? null,
    recordingUrl: typeof record.recording_url === "string" && record.recording_url !== "" ? record.recording_url : null,
    recordings: recordings(record.recordings),
    isVoicemail: Boolean(record.is_voicemail),
    participants: people,
    isAiHandled: people !== null && people.length === 1 && people[0]!.participantType === "ai_receptionist",
    summary: (record.summary as string | undefined) ?? null,
    transcript: (record.transcript as CallTranscript | undefined) ?? null,
    aiInsightsStatus: (record.ai_insights_status as string | undefined) ?? null,
    callUser: (record.user as CallLog["callUser"]) ?? null,
    kind: (record.kind as string | undefined) ?? null,
    fromUser: orNull(record.from_user),
    toUser: orNull(record.to_user),
  };
}
