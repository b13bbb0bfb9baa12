// Which rings the pages show, for how long, and what the ring's call node
// is told: shown, declined or withdrawn.
import { logger } from "../../../lib/log";
import type { CallStore } from "../engine/callStore";
import { isActive } from "../engine/callStore";
import type { InboundRing, LegSetup } from "../engine/types";
import type { ReleaseReason } from "./preparedRing";
import { fetchRingStatus, nodeSocketRefusal, probeRingLive, sendToRingNode, type RingNodeEnv } from "./ringNode";
import { WithdrawnRings } from "./withdrawnRings";

const log = logger.child({ module: "ringPresenter" });

export const RING_FRESHNESS_MS = 10_000;
export const RING_STATUS_POLL_MS = 2_000;
// A ring nobody ends (a node that never says "ended") is withdrawn after this long on screen.
export const RING_SHOWN_LIMIT_MS = 120_000;

export interface RingPresenterDeps {
  store: CallStore;
  getToken: () => string | null | undefined;
  serverNow: () => number | null;
  env: RingNodeEnv;
  /** An outbound placement is being set up (its remote party must stay). */
  isPlacing(): boolean;
  prepareRing(ringId: string, nodeUrl: string, legSetup: LegSetup): void;
  releaseRing(ringId: string, reason: ReleaseReason): boolean;
}

export interface RingPresenterOps {
  presentInboundRing(ring: InboundRing): Promise<void>;
  declineRing(ringId: string, nodeUrl: string): void;
  dismissRings(): void;
  cancelInboundRing(ringId: string): void;
}

export interface RingPresenter extends RingPresenterOps {
  /** Whether the ring was withdrawn (it is not shown again for the life of the page). */
  isWithdrawn(ringId: string): boolean;
  /** The user answered the ring (here or in the shell's toast): it is the call's now and is not offered again. */
  ringAnswered(ringId: string): void;
}

export function createRingPresenter(deps: RingPresenterDeps): RingPresenter {
  const { store, env } = deps;
  const withdrawn = new WithdrawnRings();
  // Rings the user answered. A ring taken in the shell's toast can be
  // answered while this page's own copy of it still waits for the node's
  // word; the answer may end at once (a window that cannot carry calls, a
  // hang-up), and the copy must not ring again over what the answer left.
  const answered = new WithdrawnRings();
  const has = (ringId: string) => store.get().inboundRings.some((r) => r.ringId === ringId);
  const skipped = (ring: InboundRing) =>
    isActive(store.get().callState) || withdrawn.has(ring.ringId) || answered.has(ring.ringId) || has(ring.ringId);
  const remove = (ringId: string) => {
    const rings = store.get().inboundRings;
    if (rings.some((r) => r.ringId === ringId)) store.update({ inboundRings: rings.filter((r) => r.ringId !== ringId) });
  };

  const isFresh = (ring: InboundRing) => {
    if (!ring.issuedAt) return false;
    const issued = Date.parse(ring.issuedAt);
    const now = deps.serverNow();
    if (Number.isNaN(issued) || now === null) return false;
    return now - issued <= RING_FRESHNESS_MS;
  };

  const startStatusPoll = (ring: InboundRing) => {
    // The poll and the limit belong to this showing: a ring offered again
    // with the same id is another showing with timers of its own.
    const shown = () => store.get().inboundRings.includes(ring);
    const tick = async () => {
      if (!shown()) return;
      const token = deps.getToken();
      const status = token ? await fetchRingStatus(env, token, ring) : undefined;
      if (!shown()) return;
      if (status === "ended") {
        log.info({ ringId: ring.ringId }, "ring ended on its node — no longer ringing");
        cancelInboundRing(ring.ringId);
        return;
      }
      env.timers.setTimeout(() => void tick(), RING_STATUS_POLL_MS);
    };
    env.timers.setTimeout(() => void tick(), RING_STATUS_POLL_MS);
    // The limit holds even while a status request hangs.
    env.timers.setTimeout(() => {
      if (shown()) {
        log.info({ ringId: ring.ringId }, "ring shown too long — no longer ringing");
        cancelInboundRing(ring.ringId);
      }
    }, RING_SHOWN_LIMIT_MS);
  };

  async function presentInboundRing(ring: InboundRing): Promise<void> {
    if (skipped(ring)) return;
    // A ring whose node cannot be reached safely cannot be answered either.
    const refusal = nodeSocketRefusal(ring.nodeUrl);
    if (refusal) {
      log.warn({ ringId: ring.ringId, scheme: refusal.scheme }, "ring's node address refused — not ringing");
      return;
    }
    const token = deps.getToken();
    let live = true;
    if (token && !isFresh(ring)) {
      try {
        live = await probeRingLive(env, token, ring.nodeUrl, ring.ringId);
      } catch (error) {
        log.warn({ err: error }, "ring liveness unknown — ringing");
        live = true;
      }
    }
    if (!live) {
      log.info({ ringId: ring.ringId }, "ring is no longer live — not ringing");
      return;
    }
    if (skipped(ring)) return;
    if (!deps.isPlacing()) {
      store.conn.to = { e164Number: ring.callerNumber, displayName: ring.callerName };
    }
    store.update({ inboundRings: [...store.get().inboundRings, ring] });
    deps.prepareRing(ring.ringId, ring.nodeUrl, ring.legSetup);
    startStatusPoll(ring);
    if (token) {
      sendToRingNode(env, token, ring.nodeUrl, { type: "ack_ring", ring_id: ring.ringId }).catch((error: unknown) =>
        log.warn({ err: error }, "Error acking inbound ring"),
      );
    }
  }

  function declineRing(ringId: string, nodeUrl: string): void {
    remove(ringId);
    if (deps.releaseRing(ringId, "declined")) return;
    const token = deps.getToken();
    if (!token) {
      log.warn("Cannot reject ring - no auth token");
      return;
    }
    log.info({ ringId }, "Rejecting inbound ring");
    sendToRingNode(env, token, nodeUrl, { type: "reject_ring", ring_id: ringId }).catch((error: unknown) =>
      log.warn({ err: error }, "Error rejecting inbound ring"),
    );
  }

  function dismissRings(): void {
    store.update({ inboundRings: [] });
  }

  function cancelInboundRing(ringId: string): void {
    deps.releaseRing(ringId, "withdrawn");
    withdrawn.add(ringId);
    remove(ringId);
  }

  return {
    presentInboundRing,
    declineRing,
    dismissRings,
    cancelInboundRing,
    isWithdrawn: (ringId) => withdrawn.has(ringId),
    ringAnswered: (ringId) => answered.add(ringId),
  };
}
