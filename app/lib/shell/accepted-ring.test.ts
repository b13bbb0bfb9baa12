import { act, cleanup, renderHook } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { ShellRing } from "./inbound-ring";
import { installFakeShell, type FakeShell } from "./testing/fake-shell";
import { installAcceptedRingSlot } from "./testing/accepted-ring-slot";

let fake: FakeShell;
let slot: ReturnType<typeof installAcceptedRingSlot>;

beforeEach(() => {
  vi.resetModules();
  fake = installFakeShell();
  slot = installAcceptedRingSlot(fake);
});

afterEach(() => {
  cleanup();
  fake.uninstall();
});

const ring: ShellRing = { ring_id: "r1", caller_name: "Ada", caller_number: "+15550100", external_url: "https://node.example.test" };
const inbound = {
  ringId: "r1",
  callerName: "Ada",
  callerNumber: "+15550100",
  nodeUrl: "https://node.example.test",
  issuedAt: null,
  queue: null,
  context: null,
  legSetup: "after_answer",
};

function takes() {
  return fake.calls.filter(([command]) => command === "take_accepted_ring").length;
}

describe("accepted-ring take-over", () => {
  it("takes on mount and hands the ring over", async () => {
    slot.put(ring);
    const { useAcceptedRingTakeover } = await import("./accepted-ring");
    const handler = vi.fn();
    renderHook(() => useAcceptedRingTakeover(handler));
    await vi.waitFor(() => expect(handler).toHaveBeenCalledWith(inbound));
  });

  it("an event plus a focus take twice; only the first gets the ring", async () => {
    const { useAcceptedRingTakeover } = await import("./accepted-ring");
    const handler = vi.fn();
    renderHook(() => useAcceptedRingTakeover(handler));
    await vi.waitFor(() => expect(fake.listenerCount("ring:accepted")).toBe(1));
    expect(takes()).toBe(1);

    slot.put(ring);
    act(() => {
      fake.emit("ring:accepted", { ring_id: "ignored", external_url: "x" });
      window.dispatchEvent(new Event("focus"));
    });
    await vi.waitFor(() => expect(takes()).toBe(3));
    await vi.waitFor(() => expect(handler).toHaveBeenCalledTimes(1));
    expect(handler).toHaveBeenCalledWith(inbound);
  });

  it("uses the latest handler, else the registered presenter", async () => {
    const { registerAcceptedRingPresenter, useAcceptedRingTakeover } = await import("./accepted-ring");
    const presenter = vi.fn();
    registerAcceptedRingPresenter(presenter);
    const first = vi.fn();
    const second = vi.fn();
    const { rerender, unmount } = renderHook(({ handler }) => useAcceptedRingTakeover(handler), {
      initialProps: { handler: first as ((r: unknown) => void) | undefined },
    });
    rerender({ handler: second });
    slot.put(ring);
    act(() => window.dispatchEvent(new Event("focus")));
    await vi.waitFor(() => expect(second).toHaveBeenCalledWith(inbound));

    rerender({ handler: undefined });
    slot.put({ ring_id: "r2", external_url: "https://n" });
    act(() => window.dispatchEvent(new Event("focus")));
    await vi.waitFor(() => expect(presenter).toHaveBeenCalledWith(expect.objectContaining({ ringId: "r2", callerName: "" })));
    expect(first).not.toHaveBeenCalled();

    unmount();
    await vi.waitFor(() => expect(fake.listenerCount("ring:accepted")).toBe(0));
    const before = takes();
    window.dispatchEvent(new Event("focus"));
    expect(takes()).toBe(before);
  });

  it("never finds a ring in a plain browser", async () => {
    fake.uninstall();
    const { takeAcceptedRing } = await import("./accepted-ring");
    expect(await takeAcceptedRing()).toBeNull();
    expect(takes()).toBe(0);
  });
});
