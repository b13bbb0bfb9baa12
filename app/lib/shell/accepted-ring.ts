import { useEffect, useRef } from "react";
import type { InboundRing, ShellRing } from "./inbound-ring";
import { invokeShellValue } from "./invoke";
import { listenShell } from "./listen";

export type AcceptedRingHandler = (ring: InboundRing) => void | Promise<void>;

let presenter: AcceptedRingHandler | null = null;

/**
 * The slot the ring presentation fills with its accept action; the
 * take-over hands rings there when its user gives no handler of its own.
 * A later registration replaces the earlier one.
 */
export function registerAcceptedRingPresenter(handler: AcceptedRingHandler | null): void {
  presenter = handler;
}

/** A ring the user accepted in the shell's toast: its leg is set up after the answer. */
export function acceptedRingToInbound(ring: ShellRing): InboundRing {
  return {
    ringId: ring.ring_id,
    callerName: ring.caller_name ?? "",
    callerNumber: ring.caller_number ?? "",
    nodeUrl: ring.external_url,
    issuedAt: null,
    queue: null,
    context: null,
    legSetup: "after_answer",
  };
}

/** Takes the ring accepted in the shell, if any; the shell gives it out only once. */
export async function takeAcceptedRing(): Promise<InboundRing | null> {
  const ring = await invokeShellValue<ShellRing>("take_accepted_ring");
  return ring ? acceptedRingToInbound(ring) : null;
}

/**
 * Takes over a ring accepted in the shell's toast: on mount, on every
 * "ring:accepted" and whenever the window gains focus. The event's payload is
 * not used; the ring always comes through the command so that it is answered
 * once. The latest handler given (else the registered presenter) gets it.
 */
export function useAcceptedRingTakeover(handler?: AcceptedRingHandler): void {
  const latest = useRef(handler);
  useEffect(() => {
    latest.current = handler;
  });

  useEffect(() => {
    const take = () => {
      void takeAcceptedRing().then((ring) => {
        if (!ring) return;
        // A ring taken is gone from the shell, so it is handed on even if the
        // owner unmounted meanwhile.
        const answer = latest.current ?? presenter;
        if (!answer) return;
        Promise.resolve()
          .then(() => answer(ring))
          .catch((error: unknown) => console.warn("accepted ring could not be answered", error));
      });
    };
    take();
    const unlisten = listenShell("ring:accepted", take);
    window.addEventListener("focus", take);
    return () => {
      unlisten();
      window.removeEventListener("focus", take);
    };
  }, []);
}
