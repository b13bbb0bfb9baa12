// The test ring's phases, from what the calling engine shows: the ring this
// test follows, and whether that ring's call is connected.

export type TestPhase = "waiting" | "ringing" | "on-call" | "answered";

export interface RingSeen {
  ringId: string;
  /** The number the ring is for, when the ring says. */
  phoneNumberId: string | null;
  /** "inbound" for a caller; teammate calls, transfers and invitations say otherwise. */
  reason: string | null;
}

/**
 * The ring a test follows: the first ring for this number, else a ring
 * without line information that a caller started. A teammate's call,
 * another line's ring or an outbound call never count.
 */
export function testRing(rings: readonly RingSeen[], numberId: string): RingSeen | null {
  return rings.find((r) => r.phoneNumberId === numberId) ?? rings.find((r) => r.phoneNumberId === null && (r.reason === null || r.reason === "inbound")) ?? null;
}

export interface EngineView {
  /** The ring this test follows is up. */
  ringing: boolean;
  /** The call answered from that ring is connected. */
  connected: boolean;
}

export function nextPhase(phase: TestPhase, view: EngineView): TestPhase {
  if (phase === "answered") return "answered";
  if (view.connected) return phase === "ringing" || phase === "on-call" ? "on-call" : phase;
  if (phase === "on-call") return "answered";
  return view.ringing ? "ringing" : "waiting";
}
