// Rings on the page socket go to the one registered ring presenter before
// anything else looks at the message.
import { logger } from "../../../lib/log";
import type { RealtimeMessage } from "../../../lib/realtime";
import { setRingPresenter } from "../../../lib/sync/owners";
import type { RingPresenterOps } from "./ringPresenter";
import { inboundRingFrom } from "./inboundRing";

const log = logger.child({ module: "ringRouting" });

let presenter: RingPresenterOps | null = null;

/** The presenter slot; a later registration replaces the earlier one. */
export function registerRingPresenter(next: RingPresenterOps): void {
  presenter = next;
  setRingPresenter({ handle: (message) => void routeRingMessage(message) });
}

/** True when the message was a ring message (consumed, even with no presenter). */
export function routeRingMessage(message: RealtimeMessage): boolean {
  if (message.type === "incoming_ring") {
    const current = presenter;
    if (current) {
      current.presentInboundRing(inboundRingFrom(message)).catch((error: unknown) => log.warn({ err: error }, "failed to present inbound ring"));
    }
    return true;
  }
  if (message.type === "ring_canceled") {
    const ringId = (message as { ring_id?: unknown }).ring_id;
    if (presenter && typeof ringId === "string") presenter.cancelInboundRing(ringId);
    return true;
  }
  return false;
}
