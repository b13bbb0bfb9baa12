import { afterEach, describe, expect, it } from "vitest";
import type { RealtimeMessage } from "../realtime";
import { resetRegisteredStores } from "../stores/sign-out-reset";
import { HELD_RING_MESSAGES, setRingPresenter } from "./owners";
import { routeMessage } from "./routing";

const handlers = { frame: () => undefined, reconcileDigest: () => undefined, reconcileResult: () => undefined };
const ring = (id: string): RealtimeMessage => ({ type: "incoming_ring", ring_id: id }) as RealtimeMessage;
const canceled = (id: string): RealtimeMessage => ({ type: "ring_canceled", ring_id: id }) as RealtimeMessage;

function presenter() {
  const seen: RealtimeMessage[] = [];
  const remove = setRingPresenter({ handle: (message) => seen.push(message) });
  return { seen, remove };
}

let removers: Array<() => void> = [];
afterEach(() => {
  for (const remove of removers) remove();
  removers = [];
  resetRegisteredStores();
});

describe("ring messages of the page socket", () => {
  it("go to the presenter at once when there is one", () => {
    const p = presenter();
    removers.push(p.remove);
    routeMessage(ring("r1"), handlers);
    expect(p.seen).toEqual([ring("r1")]);
  });

  it("wait for a presenter installed after they came, in order, and reach it once", () => {
    routeMessage(ring("r1"), handlers);
    routeMessage(canceled("r1"), handlers);
    routeMessage(ring("r2"), handlers);
    const p = presenter();
    removers.push(p.remove);
    expect(p.seen).toEqual([ring("r1"), canceled("r1"), ring("r2")]);
    p.remove();
    const next = presenter();
    removers.push(next.remove);
    expect(next.seen).toEqual([]);
  });

  it("keep only the latest while nobody presents them", () => {
    for (let i = 0; i < HELD_RING_MESSAGES + 5; i++) routeMessage(ring(`r${i}`), handlers);
    const p = presenter();
    removers.push(p.remove);
    expect(p.seen).toHaveLength(HELD_RING_MESSAGES);
    expect(p.seen[0]).toEqual(ring("r5"));
  });

  it("are dropped at sign-out, so the next user's pages never ring for them", () => {
    routeMessage(ring("r1"), handlers);
    resetRegisteredStores();
    const p = presenter();
    removers.push(p.remove);
    expect(p.seen).toEqual([]);
  });
});
