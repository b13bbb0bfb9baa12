// What the incoming screen says about the first ring on offer: why the user
// is rung, who calls, to which of their lines and through which queue.
import { displayNumber } from "../../../lib/phone/phoneNumbers";
import type { InboundRing } from "../engine/types";

export type IncomingReason =
  | { kind: "inbound" }
  | { kind: "transfer"; by: { kind: string; name: string } }
  | { kind: "teammate_call" }
  | { kind: "conference_invite"; joined: number };

export interface IncomingDescription {
  reason: IncomingReason;
  caller: { name: string; number: string };
  /** Shown only when the user has more than one line. */
  line: string | null;
  queue: { emoji: string; name: string } | null;
}

export interface OwnLineRow {
  id: string;
  name: string;
  emoji: string;
  e164: string;
}

const record = (value: unknown): Record<string, unknown> | null =>
  value !== null && typeof value === "object" && !Array.isArray(value) ? (value as Record<string, unknown>) : null;
const text = (value: unknown): string => (typeof value === "string" ? value : "");

function reasonOf(value: unknown): IncomingReason {
  const reason = record(value);
  switch (reason?.kind) {
    case "transfer": {
      const by = record(reason.by);
      return { kind: "transfer", by: { kind: text(by?.kind), name: text(by?.name) } };
    }
    case "teammate_call":
      return { kind: "teammate_call" };
    case "conference_invite":
      return { kind: "conference_invite", joined: typeof reason.joined === "number" ? reason.joined : 0 };
    default:
      return { kind: "inbound" };
  }
}

function queueOf(value: unknown): IncomingDescription["queue"] {
  const queue = record(value);
  if (!queue) return null;
  const name = text(queue.name);
  const emoji = text(queue.emoji);
  return name || emoji ? { emoji, name } : null;
}

function lineOf(value: unknown, lines: readonly OwnLineRow[]): string | null {
  if (lines.length <= 1) return null;
  const line = record(value);
  if (!line) return null;
  const own = lines.find((l) => l.id === line.id);
  if (own) {
    const name = own.name.trim();
    if (own.emoji && name) return `${own.emoji} ${name}`;
    if (name) return name;
  }
  const name = text(line.name).trim();
  if (name) return name;
  const number = text(line.number);
  return number ? displayNumber(number) : null;
}

export function describeIncoming(ring: InboundRing, lines: readonly OwnLineRow[]): IncomingDescription {
  const context = ring.context;
  if (!context) {
    return {
      reason: { kind: "inbound" },
      caller: { name: ring.callerName ?? "", number: ring.callerNumber ?? "" },
      line: null,
      queue: queueOf(ring.queue),
    };
  }
  const caller = record(context.caller);
  return {
    reason: reasonOf(context.reason),
    caller: { name: text(caller?.name), number: text(caller?.number) },
    line: lineOf(context.line, lines),
    queue: queueOf(context.queue),
  };
}

/** The trimmed name, else the formatted number, else "Teammate". */
export function callerTitle(caller: IncomingDescription["caller"]): string {
  return caller.name.trim() || displayNumber(caller.number) || "Teammate";
}

const byAi = (reason: IncomingReason) => reason.kind === "transfer" && reason.by.kind === "ai_receptionist";

export function fullReasonText(reason: IncomingReason): string {
  switch (reason.kind) {
    case "transfer":
      return byAi(reason) ? "Handed over by your AI receptionist" : `Transferred by ${reason.by.name.trim() || "a teammate"}`;
    case "teammate_call":
      return "Teammate call";
    case "conference_invite":
      return `Asks you to join · ${reason.joined} on the call`;
    default:
      return "Incoming call";
  }
}

export function compactReasonText(reason: IncomingReason, queue: IncomingDescription["queue"]): string {
  switch (reason.kind) {
    case "transfer": {
      if (byAi(reason)) return "AI receptionist";
      const first = reason.by.name.trim().split(/\s+/)[0];
      return `Transferred by ${first || "a teammate"}`;
    }
    case "teammate_call":
      return "Teammate call";
    case "conference_invite":
      return `Join a call · ${reason.joined} on it`;
    default:
      return queue ? `${queue.emoji} ${queue.name}`.trim() : "Incoming call";
  }
}

/** The compact screen's one line: the reason and, when shown, the line. */
export function compactLine(description: IncomingDescription): string {
  return [compactReasonText(description.reason, description.queue), description.line].filter(Boolean).join(" · ");
}
