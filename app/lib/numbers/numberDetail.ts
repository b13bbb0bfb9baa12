// A number's settings as screens read them: the local row with its defaults.
import type { PhoneNumber } from "../db";
import { displayNumber } from "../phone/phoneNumbers";

export type CallActionType = "voicemail" | "end_call" | "ai_receptionist";
export type RingStrategy = "sequential" | "random" | "simultaneous";
export const RING_STRATEGIES: readonly RingStrategy[] = ["sequential", "random", "simultaneous"];

export interface NumberUser {
  user_id: string;
  name: string | null;
  email: string | null;
  profile_photo_url: string | null;
}

export type RingTarget =
  | { kind: "user"; user_id: string; ring_timeout_seconds: number | null }
  | { kind: "member_group"; member_group_id: string; ring_timeout_seconds: number | null }
  | { kind: "pstn"; pstn_number: string; ring_timeout_seconds: number | null }
  | { kind: "desk_phone"; sip_device_id: string; ring_timeout_seconds: number | null };

export interface NumberDetail {
  id: string;
  phoneNumber: string;
  display: string;
  name: string;
  emoji: string | null;
  channel: string | null;
  acceptCalls: boolean;
  autoRecord: boolean;
  ringStrategy: string;
  noAnswerAction: string;
  noAnswerVoicemailId: string | null;
  outOfHoursAction: string;
  outOfHoursVoicemailId: string | null;
  callFlowEnabled: boolean;
  callFlowVersion: number | null;
  smsStatus: string;
  senderIdName: string | null;
  senderIdCountry: string | null;
  announcementSoundId: string | null;
  ringbackSoundId: string | null;
  holdMusicId: string | null;
  stickyAgentEnabled: boolean;
  stickyAgentWindowSeconds: number | null;
  stickyAgentMaxRetrySeconds: number | null;
  stickyAgentOnFailure: string | null;
  users: NumberUser[];
  ringTargets: RingTarget[];
  held: boolean;
  isWhatsApp: boolean;
}

const text = (v: unknown): string | null => (typeof v === "string" && v !== "" ? v : null);
const num = (v: unknown): number | null => (typeof v === "number" && Number.isFinite(v) ? v : null);

/** The call action's type and voicemail id; a missing action is voicemail without a greeting. */
export function readCallAction(value: unknown): { type: string; voicemailId: string | null } {
  const v = value && typeof value === "object" ? (value as Record<string, unknown>) : null;
  return { type: text(v?.type) ?? "voicemail", voicemailId: text(v?.voicemail_id) };
}

export function readUsers(list: readonly unknown[]): NumberUser[] {
  const out: NumberUser[] = [];
  for (const item of list) {
    const u = item && typeof item === "object" ? (item as Record<string, unknown>) : null;
    const id = text(u?.user_id);
    if (!u || !id) continue;
    out.push({ user_id: id, name: text(u.name), email: text(u.email), profile_photo_url: text(u.profile_photo_url) });
  }
  return out;
}

/** Ring targets in ring order; entries of an unknown kind or without their id are left out. */
export function readRingTargets(list: readonly unknown[]): RingTarget[] {
  const withOrder: Array<{ target: RingTarget; order: number; index: number }> = [];
  list.forEach((item, index) => {
    const t = item && typeof item === "object" ? (item as Record<string, unknown>) : null;
    if (!t) return;
    const timeout = num(t.ring_timeout_seconds);
    let target: RingTarget | null = null;
    if (t.kind === "user" && text(t.user_id)) target = { kind: "user", user_id: t.user_id as string, ring_timeout_seconds: timeout };
    else if (t.kind === "member_group" && text(t.member_group_id)) target = { kind: "member_group", member_group_id: t.member_group_id as string, ring_timeout_seconds: timeout };
    else if (t.kind === "pstn" && text(t.pstn_number)) target = { kind: "pstn", pstn_number: t.pstn_number as string, ring_timeout_seconds: timeout };
    else if (t.kind === "desk_phone" && text(t.sip_device_id)) target = { kind: "desk_phone", sip_device_id: t.sip_device_id as string, ring_timeout_seconds: timeout };
    if (target) withOrder.push({ target, order: num(t.ring_order) ?? Number.MAX_SAFE_INTEGER, index });
  });
  return withOrder.sort((a, b) => a.order - b.order || a.index - b.index).map((e) => e.target);
}

/** "<kind>:<id>"; no two targets of one list share it. */
export function ringTargetKey(t: RingTarget): string {
  switch (t.kind) {
    case "user":
      return `user:${t.user_id}`;
    case "member_group":
      return `member_group:${t.member_group_id}`;
    case "pstn":
      return `pstn:${t.pstn_number}`;
    case "desk_phone":
      return `desk_phone:${t.sip_device_id}`;
  }
}

/** What a write sends of a target: its kind, its id member and its timeout. */
export function ringTargetForWrite(t: RingTarget): RingTarget {
  switch (t.kind) {
    case "user":
      return { kind: "user", user_id: t.user_id, ring_timeout_seconds: t.ring_timeout_seconds };
    case "member_group":
      return { kind: "member_group", member_group_id: t.member_group_id, ring_timeout_seconds: t.ring_timeout_seconds };
    case "pstn":
      return { kind: "pstn", pstn_number: t.pstn_number, ring_timeout_seconds: t.ring_timeout_seconds };
    case "desk_phone":
      return { kind: "desk_phone", sip_device_id: t.sip_device_id, ring_timeout_seconds: t.ring_timeout_seconds };
  }
}

export function numberDetailFromRow(row: PhoneNumber): NumberDetail {
  const noAnswer = readCallAction(row.noAnswerAction);
  const outOfHours = readCallAction(row.outOfHoursAction);
  const phoneNumber = row.phoneNumber ?? "";
  return {
    id: row.serverId,
    phoneNumber,
    display: displayNumber(phoneNumber),
    name: (row.name ?? "").trim(),
    emoji: text(row.emoji),
    channel: text(row.channel),
    acceptCalls: typeof row.status === "boolean" ? row.status : true,
    autoRecord: row.autoCallRecording === true,
    ringStrategy: text(row.ringStrategy) ?? "sequential",
    noAnswerAction: noAnswer.type,
    noAnswerVoicemailId: noAnswer.voicemailId,
    outOfHoursAction: outOfHours.type,
    outOfHoursVoicemailId: outOfHours.voicemailId,
    callFlowEnabled: row.callFlowEnabled === true,
    callFlowVersion: num(row.callFlowVersion),
    smsStatus: text(row.smsStatus) ?? "unsupported",
    senderIdName: text(row.senderIdName),
    senderIdCountry: text(row.senderIdCountry),
    announcementSoundId: text(row.introSoundId),
    ringbackSoundId: text(row.ringbackSoundId),
    holdMusicId: text(row.holdMusicId),
    stickyAgentEnabled: row.stickyAgentEnabled === true,
    stickyAgentWindowSeconds: num(row.stickyAgentWindowSeconds),
    stickyAgentMaxRetrySeconds: num(row.stickyAgentMaxRetrySeconds),
    stickyAgentOnFailure: text(row.stickyAgentOnFailure),
    users: readUsers(row.getUsersArray()),
    ringTargets: readRingTargets(row.getRingTargetsArray()),
    held: row.state === "awaiting_compliance",
    isWhatsApp: row.channel === "whatsapp",
  };
}

export interface TargetPicks {
  userIds: readonly string[];
  groupIds: readonly string[];
  sipDeviceIds: readonly string[];
  pstnNumbers: readonly string[];
}

/** New targets after a pick: users, groups, desk phones, then outside numbers, skipping any key already present. */
export function appendPicks(current: readonly RingTarget[], added: readonly RingTarget[], picks: TargetPicks): RingTarget[] {
  const seen = new Set([...current, ...added].map(ringTargetKey));
  const out = [...added];
  const push = (t: RingTarget) => {
    const key = ringTargetKey(t);
    if (seen.has(key)) return;
    seen.add(key);
    out.push(t);
  };
  for (const id of picks.userIds) push({ kind: "user", user_id: id, ring_timeout_seconds: null });
  for (const id of picks.groupIds) push({ kind: "member_group", member_group_id: id, ring_timeout_seconds: null });
  for (const id of picks.sipDeviceIds) push({ kind: "desk_phone", sip_device_id: id, ring_timeout_seconds: null });
  for (const n of picks.pstnNumbers) push({ kind: "pstn", pstn_number: n, ring_timeout_seconds: null });
  return out;
}
