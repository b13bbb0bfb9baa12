import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { installFakeShell, type FakeShell } from "./testing/fake-shell";

let fake: FakeShell | null = null;

beforeEach(() => {
  vi.resetModules();
});

afterEach(() => {
  fake?.uninstall();
  fake = null;
  vi.restoreAllMocks();
});

async function bridge() {
  return import("./listen");
}

describe("listenShell inside the shell", () => {
  it("hands the payload to the handler until unsubscribed", async () => {
    fake = installFakeShell();
    const { listenShell } = await bridge();
    const handler = vi.fn();
    const unlisten = listenShell("ring:accepted", handler);
    await vi.waitFor(() => expect(fake!.listenerCount("ring:accepted")).toBe(1));
    fake.emit("ring:accepted", { ring_id: "r1" });
    unlisten();
    fake.emit("ring:accepted", { ring_id: "r2" });
    expect(handler.mock.calls).toEqual([[{ ring_id: "r1" }]]);
    expect(fake.listenerCount("ring:accepted")).toBe(0);
  });

  it("unsubscribing before the subscription settles leaves no listener", async () => {
    fake = installFakeShell();
    fake.holdSubscriptions = true;
    const { listenShell } = await bridge();
    const handler = vi.fn();
    const unlisten = listenShell("ring:accepted", handler);
    unlisten();
    fake.settleSubscriptions();
    await vi.waitFor(() => expect(fake!.listenerCount("ring:accepted")).toBe(0));
    fake.emit("ring:accepted", {});
    expect(handler).not.toHaveBeenCalled();
  });
});
