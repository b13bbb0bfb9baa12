// The pages' hook over a calling engine: the snapshot, the display text of
// the call's state and the operations under the names screens use.
import { own } from "../../../lib/lookup";
import { useEffect, useSyncExternalStore } from "react";
import { isBlockingError } from "./callErrors";
import type { CallingClient } from "./callEngine";
import { isActive } from "./callStore";
import type { CallSnapshot, OwnLine, RemoteParty } from "./types";

const END_CAUSE_TEXT: Record<string, string> = {
  line_in_use: "Line in use",
  busy: "Busy",
  declined: "Declined",
  unavailable: "Not available",
  invalid_number: "Number not in service",
};

export function callStateDisplay(snapshot: Pick<CallSnapshot, "callState" | "callDuration" | "endCause" | "wasTransferred">): string {
  switch (snapshot.callState) {
    case "idle":
      return "Calling...";
    case "connecting":
      return "Connecting...";
    case "ringing":
      return "Ringing...";
    case "connected":
      return snapshot.callDuration;
    case "error":
      return "Error";
    case "ended":
      if (snapshot.endCause) return own(END_CAUSE_TEXT, snapshot.endCause) ?? "Unknown";
      return snapshot.wasTransferred ? "Call Transferred" : "Call Ended";
    default:
      return "Unknown";
  }
}

export interface UseCallOptions {
  to?: Partial<RemoteParty>;
  from?: Partial<OwnLine>;
}

export function useCall(client: CallingClient, options: UseCallOptions = {}) {
  const { store, controller } = client;
  const snapshot = useSyncExternalStore(
    (listener) => store.subscribe(listener),
    () => store.get(),
    () => store.get(),
  );
  const toNumber = options.to?.e164Number;
  const toName = options.to?.displayName;
  const toUser = options.to?.userId;
  const fromNumber = options.from?.e164Number;
  const hasOptions = options.to !== undefined || options.from !== undefined;

  useEffect(() => {
    if (!hasOptions || isActive(store.get().callState)) return;
    store.conn.to = toNumber ? { e164Number: toNumber, displayName: toName, userId: toUser } : undefined;
    store.conn.from = fromNumber ? { e164Number: fromNumber } : undefined;
  }, [store, hasOptions, toNumber, toName, toUser, fromNumber]);

  return {
    ...snapshot,
    isActive: isActive(snapshot.callState) || snapshot.awaitingMic,
    answered: store.conn.incomingRingId !== null,
    /** The ring this call was answered from, or null for a call placed here. */
    answeredRingId: store.conn.incomingRingId,
    callStateDisplay: callStateDisplay(snapshot),
    makeOutboundCall: controller.startOutbound,
    callTeammate: controller.startTeammate,
    startReceptionistPreview: controller.startReceptionistPreview,
    answerRing: controller.answerRing,
    prepareRing: controller.prepareRing,
    releaseRing: controller.releaseRing,
    declineRing: controller.declineRing,
    dismissRings: controller.dismissRings,
    endCall: controller.endCall,
    sendDtmf: controller.sendDtmf,
    toggleSpeaker: controller.toggleSpeaker,
    toggleMute: controller.toggleMute,
    setMuted: controller.setMuted,
    ws: controller.ws,
    dismissRefusal: () => {
      if (isBlockingError(store.get().error)) controller.clearError();
    },
  };
}
