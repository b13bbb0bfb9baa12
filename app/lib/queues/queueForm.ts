// The queue form's values, how a stored queue fills them and the body a
// save sends.
import type { CallQueue } from "../db";

export interface QueueFormValues {
  name: string;
  emoji: string | null;
  distribution: string;
  ringSeconds: number;
  greetingSoundId: string | null;
  holdMusicId: string | null;
  announcePosition: boolean;
  announceWaitTime: boolean;
  announcementVoiceId: string | null;
  positionTemplate: string | null;
  waitTemplate: string | null;
  maxWaitSeconds: number | null;
  maxSize: number | null;
  wrapUpSeconds: number;
  memberUserIds: string[];
}

export const NEW_QUEUE: QueueFormValues = {
  name: "",
  emoji: null,
  distribution: "longest_idle",
  ringSeconds: 20,
  greetingSoundId: null,
  holdMusicId: null,
  announcePosition: false,
  announceWaitTime: false,
  announcementVoiceId: null,
  positionTemplate: null,
  waitTemplate: null,
  maxWaitSeconds: null,
  maxSize: null,
  wrapUpSeconds: 60,
  memberUserIds: [],
};

const text = (v: unknown): string | null => (typeof v === "string" && v !== "" ? v : null);
const count = (v: unknown): number | null => (typeof v === "number" && Number.isFinite(v) ? v : null);

/** The form's values for a stored queue; a missing value takes the new queue's default. */
export function formFromQueue(q: CallQueue): QueueFormValues {
  return {
    name: q.name ?? "",
    emoji: text(q.emoji),
    distribution: text(q.distribution) ?? NEW_QUEUE.distribution,
    ringSeconds: count(q.ringSeconds) ?? NEW_QUEUE.ringSeconds,
    greetingSoundId: text(q.greetingSoundId),
    holdMusicId: text(q.holdMusicId),
    announcePosition: q.announcePosition === true,
    announceWaitTime: q.announceWaitTime === true,
    announcementVoiceId: text(q.announcementVoiceId),
    positionTemplate: text(q.positionTemplate),
    waitTemplate: text(q.waitTemplate),
    maxWaitSeconds: count(q.maxWaitSeconds),
    maxSize: count(q.maxSize),
    wrapUpSeconds: count(q.wrapUpSeconds) ?? NEW_QUEUE.wrapUpSeconds,
    memberUserIds: Array.isArray(q.memberUserIds) ? [...q.memberUserIds] : [],
  };
}

/** A name of spaces is no name. */
export const hasName = (form: QueueFormValues): boolean => form.name.trim() !== "";

/**
 * The create or update body. A value of none (and an emptied wording) is
 * left out of a new queue, where the service's default applies; an update
 * sends it as null, or a cleared greeting, voice, limit or wording would
 * never reach the service.
 */
export function queueBody(form: QueueFormValues, kind: "create" | "update"): Record<string, unknown> {
  const trimmed = (v: string | null) => (v === null ? null : v.trim() || null);
  const optional: Record<string, unknown> = {
    emoji: form.emoji,
    greeting_sound_id: form.greetingSoundId,
    hold_music_id: form.holdMusicId,
    announcement_voice_id: form.announcementVoiceId,
    position_template: trimmed(form.positionTemplate),
    wait_template: trimmed(form.waitTemplate),
    max_wait_seconds: form.maxWaitSeconds,
    max_size: form.maxSize,
  };
  const body: Record<string, unknown> = {
    name: form.name.trim(),
    distribution: form.distribution,
    ring_seconds: form.ringSeconds,
    announce_position: form.announcePosition,
    announce_wait_time: form.announceWaitTime,
    wrap_up_seconds: form.wrapUpSeconds,
    member_user_ids: form.memberUserIds,
  };
  for (const [key, value] of Object.entries(optional)) {
    if (value !== null) body[key] = value;
    else if (kind === "update") body[key] = null;
  }
  return body;
}

export interface Choice<V> {
  value: V;
  label: string;
}

/**
 * A select's choices with the stored value among them: a value outside the
 * list (say 25 seconds set elsewhere) gets an entry of its own in numeric
 * order, after "none", so it neither hides nor reads as the first choice.
 */
export function choicesWith<V extends number | null>(choices: readonly Choice<V>[], stored: V, label: (value: NonNullable<V>) => string): Choice<V>[] {
  if (stored === null || choices.some((c) => c.value === stored)) return [...choices];
  const own = { value: stored, label: label(stored as NonNullable<V>) };
  const at = choices.findIndex((c) => c.value !== null && (c.value as number) > (stored as number));
  const list = [...choices];
  list.splice(at === -1 ? list.length : at, 0, own);
  return list;
}

export const DISTRIBUTIONS = ["longest_idle", "ring_all", "round_robin", "sequential"] as const;

const minutes = (s: number) => (s % 60 === 0 ? `${s / 60} ${s === 60 ? "minute" : "minutes"}` : `${s} seconds`);
export const secondsText = (s: number) => (s < 60 || s % 60 !== 0 ? `${s} seconds` : minutes(s));

export const RING_CHOICES: Choice<number>[] = [15, 20, 30, 45, 60].map((s) => ({ value: s, label: `${s} seconds` }));
export const MAX_WAIT_CHOICES: Choice<number | null>[] = [{ value: null, label: "No limit" }, ...[120, 300, 600, 900].map((s) => ({ value: s, label: minutes(s) }))];
export const MAX_SIZE_CHOICES: Choice<number | null>[] = [{ value: null, label: "No limit" }, ...[5, 10, 25, 50].map((n) => ({ value: n, label: `${n} callers` }))];
export const WRAP_UP_CHOICES: Choice<number>[] = [
  { value: 0, label: "None" },
  { value: 15, label: "15 seconds" },
  { value: 30, label: "30 seconds" },
  { value: 60, label: "60 seconds" },
  { value: 120, label: "2 minutes" },
];
export const callersText = (n: number) => (n === 1 ? "1 caller" : `${n} callers`);
