// An "incoming_ring" message as the ring the engine offers.
import type { RealtimeMessage } from "../../../lib/realtime";
import type { InboundRing } from "../engine/types";

const text = (value: unknown) => (typeof value === "string" ? value : "");
const objectOrNull = <T>(value: unknown) => (value && typeof value === "object" && !Array.isArray(value) ? (value as T) : null);

export function inboundRingFrom(message: RealtimeMessage): InboundRing {
  const m = message as Record<string, unknown>;
  return {
    ringId: text(m.ring_id),
    callerName: text(m.caller_name),
    callerNumber: text(m.caller_number),
    nodeUrl: text(m.external_url),
    issuedAt: typeof m.issued_at === "string" ? m.issued_at : null,
    queue: objectOrNull<InboundRing["queue"]>(m.queue),
    context: objectOrNull<InboundRing["context"]>(m.context),
    legSetup: m.leg_setup === "while_ringing" ? "while_ringing" : "after_answer",
  };
}
