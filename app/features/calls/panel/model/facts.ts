// The call panel's facts: direction, length, who handled or placed the call
// and when, in the words the panel shows.
import { STATUS_LABELS } from "../../../../lib/calls";
import type { PanelCall } from "./panelCall";
import type { PeopleDirectory } from "./people";
import { YOU_SUFFIX } from "./people";

const two = (n: number) => String(n).padStart(2, "0");

/** Seconds as mm:ss; minutes keep counting past the hour ("75:03"). */
export function durationText(seconds: number): string {
  const whole = Number.isFinite(seconds) && seconds > 0 ? Math.floor(seconds) : 0;
  return `${two(Math.floor(whole / 60))}:${two(whole % 60)}`;
}

export const directionText = (direction: PanelCall["direction"]) => (direction === "outgoing" ? "Outgoing" : "Incoming");

export const handlerLabel = (direction: PanelCall["direction"]) => (direction === "outgoing" ? "Placed by" : "Handled by");

export type Handler =
  | { kind: "person"; name: string; photoUrl: string | null }
  | { kind: "ai" }
  | { kind: "text"; text: string; tone: "plain" | "missed" };

/** Who handled (or placed) the call: a person's chip, the AI's chip or a line of text. */
export function handlerOf(call: PanelCall, people: Pick<PeopleDirectory, "users" | "viewerId">): Handler {
  const status = call.status;
  switch (status.kind) {
    case "answered": {
      const user = call.callUserId ? people.users.get(call.callUserId) : undefined;
      const name = user?.name?.trim() || call.callUserName?.trim() || status.person || null;
      if (!name) return { kind: "text", text: STATUS_LABELS.answered, tone: "plain" };
      const you = call.callUserId !== null && call.callUserId === people.viewerId;
      return { kind: "person", name: you ? name + YOU_SUFFIX : name, photoUrl: user?.photoUrl ?? null };
    }
    case "ai":
      return { kind: "ai" };
    case "voicemail":
      return { kind: "text", text: STATUS_LABELS.voicemail, tone: "plain" };
    case "missed":
      return { kind: "text", text: status.atCallLimit ? "Call limit reached" : "Nobody answered", tone: "missed" };
    case "no_answer":
      return { kind: "text", text: "They didn't pick up", tone: "plain" };
    case "hung_up":
      return { kind: "text", text: "They hung up", tone: "plain" };
    case "not_connected":
      return { kind: "text", text: "Nobody could be reached", tone: "plain" };
  }
}

/** The call's day and time: "Today, 3:07 pm". */
export function dateText(createdAt: number, now: Date, dayLabel: (at: Date, now: Date) => string, timeLabel: (at: Date) => string): string {
  const at = new Date(createdAt);
  if (!createdAt || Number.isNaN(at.getTime())) return "";
  return `${dayLabel(at, now)}, ${timeLabel(at)}`;
}
