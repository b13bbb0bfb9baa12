// The window's Accept: answers the given ring, or the first on offer, unless
// a call is already under way. A ring accepted in the shell's toast comes
// here too.
import type { CallingClient } from "../engine/callEngine";
import { isActive } from "../engine/callStore";
import type { InboundRing } from "../engine/types";
import { nodeSocketUrl } from "./ringNode";

export interface CallReadout {
  number: string;
  name: string;
}

export function createAccept(client: CallingClient, showReadout: (readout: CallReadout) => void) {
  return function accept(given?: InboundRing): void {
    const snapshot = client.store.get();
    const ring = given ?? snapshot.inboundRings[0];
    if (!ring || isActive(snapshot.callState) || snapshot.awaitingMic) return;
    showReadout({ number: ring.callerNumber ?? "", name: ring.callerName ?? "" });
    void client.controller.answerRing(ring.ringId, nodeSocketUrl(ring.nodeUrl));
  };
}
