// How a room's participants are shown: status, its label and colour, the
// action group of a row, and the name and subtitle of each party.
import { own } from "../../../lib/lookup";
import type { Participant } from "./room";

export type ParticipantStatus = "failed" | "ringing" | "held" | "muted" | "speaking" | "listening";

export function participantStatus(p: Participant): ParticipantStatus {
  if (p.membership === "failed") return "failed";
  if (p.membership === "pending") return "ringing";
  if (p.held) return "held";
  if (p.muted) return "muted";
  if (p.speaking) return "speaking";
  return "listening";
}

const FAILURE_LABELS: Record<string, string> = { declined: "Declined", no_answer: "No answer", unreachable: "Couldn't reach" };
const STATUS_LABELS: Record<ParticipantStatus, string | null> = {
  failed: null,
  ringing: "Ringing",
  held: "On hold",
  muted: "Muted",
  speaking: "Speaking",
  listening: null,
};

export function statusLabel(p: Participant): string | null {
  const status = participantStatus(p);
  if (status === "failed") return own(FAILURE_LABELS, p.failure ?? "no_answer") ?? FAILURE_LABELS.no_answer!;
  return STATUS_LABELS[status];
}

export type LabelTone = "danger" | "success" | "muted";
export function labelTone(status: ParticipantStatus): LabelTone {
  return status === "failed" ? "danger" : status === "speaking" ? "success" : "muted";
}

export const isDimmed = (status: ParticipantStatus) => status === "held" || status === "ringing" || status === "failed";

export type ActionGroup = "failed" | "ringing" | "inRoom";
export function actionGroup(status: ParticipantStatus): ActionGroup {
  return status === "failed" ? "failed" : status === "ringing" ? "ringing" : "inRoom";
}

export interface MemberName {
  userId: string;
  name: string | null;
  email: string | null;
}

export function participantLabel(p: Participant, mineId: string | null, members: ReadonlyMap<string, MemberName>): { name: string; subtitle: string | null } {
  if (mineId !== null && p.id === mineId) return { name: "You", subtitle: "Your line" };
  if (p.user_id) {
    const member = members.get(p.user_id);
    if (!member) return { name: "Teammate", subtitle: "Teammate" };
    return { name: member.name?.trim() || member.email || "Teammate", subtitle: "Teammate" };
  }
  if (p.e164) return { name: p.e164, subtitle: "Caller" };
  return { name: "Unknown", subtitle: null };
}

export function roomSubject(roster: readonly Participant[]): string {
  const joined = roster.filter((p) => p.membership === "joined").length;
  return joined === 1 ? "1 person" : `${joined} people`;
}
