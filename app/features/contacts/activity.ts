// How a call reads in a contact's recent activity.
import type { TeamUser } from "../../lib/db";
import { memberById, teammateDisplayName } from "./teammates";

export interface ActivityCall {
  direction: string;
  missed: boolean;
  isAiHandled: boolean;
  callUserId: string | null;
  /** The name recorded on the call, when any. */
  callUserName: string | null;
}

export type ActivityFace = { kind: "contact" } | { kind: "ai" } | { kind: "member"; name: string; photoUrl: string | null };

export interface ActivityText {
  text: string;
  face: ActivityFace;
}

const isOutgoing = (direction: string) => direction === "outbound" || direction === "outgoing";

/** The entry's text and whose face it shows. */
export function activityText(call: ActivityCall, name: string, viewerId: string | null, members: readonly TeamUser[]): ActivityText {
  const outgoing = isOutgoing(call.direction);
  const member = memberById(members, call.callUserId);
  let handler: string | null = null;
  let face: ActivityFace = { kind: "contact" };
  if (call.isAiHandled) {
    handler = "The AI receptionist";
    face = { kind: "ai" };
  } else if (call.callUserId && viewerId && call.callUserId === viewerId) {
    handler = "You";
    face = { kind: "member", name: member ? teammateDisplayName(member) : "You", photoUrl: member?.profilePhotoUrl ?? null };
  } else if (member) {
    handler = teammateDisplayName(member);
    face = { kind: "member", name: handler, photoUrl: member.profilePhotoUrl ?? null };
  } else if (call.callUserName && call.callUserName.trim()) {
    handler = call.callUserName.trim();
    face = { kind: "member", name: handler, photoUrl: null };
  }
  if ((!outgoing && call.missed) || handler === null) {
    const text = outgoing ? `Dialed out to ${name}` : call.missed ? `Missed a call from ${name}` : `Received a call from ${name}`;
    return { text, face: { kind: "contact" } };
  }
  return { text: outgoing ? `${handler} dialed out to ${name}` : `${handler} received a call from ${name}`, face };
}

export function recordedName(callUser: unknown): string | null {
  if (typeof callUser !== "object" || callUser === null) return null;
  const c = callUser as Record<string, unknown>;
  if (typeof c.name === "string" && c.name.trim()) return c.name;
  const full = `${typeof c.first_name === "string" ? c.first_name : ""} ${typeof c.last_name === "string" ? c.last_name : ""}`.trim();
  return full || null;
}
