// The test ring's phase while the test step shows, from the calling engine.
import { useEffect, useRef, useState } from "react";
import { useCall, useHomeCalling } from "../../calls";
import { nextPhase, testRing, type TestPhase } from "../model/testPhase";

const record = (v: unknown) => (v && typeof v === "object" ? (v as Record<string, unknown>) : null);

export function ringsSeen(rings: ReadonlyArray<{ ringId: string; context: Record<string, unknown> | null }>) {
  return rings.map((r) => ({
    ringId: r.ringId,
    phoneNumberId: typeof record(r.context?.line)?.id === "string" ? (record(r.context?.line)!.id as string) : null,
    reason: typeof record(r.context?.reason)?.kind === "string" ? (record(r.context?.reason)!.kind as string) : null,
  }));
}

/** The phase and the last test call's duration ("00:12"); reset whenever the step is left. */
export function useTestPhase(active: boolean, numberId: string | null): { phase: TestPhase; duration: string } {
  const call = useCall(useHomeCalling().client);
  const [phase, setPhase] = useState<TestPhase>("waiting");
  const followed = useRef<string | null>(null);
  const lastDuration = useRef("00:00");
  const [duration, setDuration] = useState("00:00");

  const ring = numberId ? testRing(ringsSeen(call.inboundRings), numberId) : null;
  if (ring && followed.current === null) followed.current = ring.ringId;
  // Only the call answered from the followed ring counts; a call placed here never does.
  const answeredHere = call.answeredRingId !== null && call.answeredRingId === followed.current;
  const connected = call.callState === "connected" && answeredHere;
  // Once answered the ring leaves the list before the call connects: it still rings until then.
  const ringing = (ring !== null && ring.ringId === followed.current) || (answeredHere && call.isActive && !connected);
  if (connected) lastDuration.current = call.callDuration;

  const current = useRef<TestPhase>("waiting");
  useEffect(() => {
    const prev = current.current;
    const next = active ? nextPhase(prev, { ringing, connected }) : "waiting";
    if (!active) followed.current = null;
    if (next === prev) return;
    if (next === "answered") setDuration(lastDuration.current);
    // A ring that stopped unanswered: the next one is followed instead.
    if (next === "waiting") followed.current = null;
    current.current = next;
    setPhase(next);
  }, [active, ringing, connected]);

  return { phase, duration };
}
