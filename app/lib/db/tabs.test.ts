import { describe, expect, it, vi } from "vitest";
import { createTabCoordinator } from "./tabs";

interface FakeChannel {
  postMessage(data: unknown): void;
  addEventListener(type: string, listener: (e: MessageEvent) => void): void;
  deliver(data: unknown): void;
  peers: FakeChannel[];
}

function fakeChannel(): FakeChannel {
  const listeners: ((e: MessageEvent) => void)[] = [];
  const peers: FakeChannel[] = [];
  const channel: FakeChannel = {
    postMessage: (data: unknown) => peers.forEach((p) => p.deliver(data)),
    addEventListener: (_type: string, listener: (e: MessageEvent) => void) => listeners.push(listener),
    deliver: (data: unknown) => listeners.forEach((l) => l({ data } as MessageEvent)),
    peers,
  };
  return channel;
}

function tab(hidden: boolean) {
  const channel = fakeChannel();
  const reload = vi.fn();
  let hiddenListener: (() => void) | null = null;
  const coordinator = createTabCoordinator({
    channel: channel as never,
    reload,
    isHidden: () => hidden,
    onHidden: (l) => (hiddenListener = l),
    warn: () => {},
  });
  return { channel, reload, coordinator, becomeHidden: () => hiddenListener?.() };
}

describe("tabs sharing the stored database", () => {
  it("tells the other tabs after overwriting their copy; a hidden tab reloads at once, a visible one once hidden", () => {
    const writer = tab(false);
    const hidden = tab(true);
    const visible = tab(false);
    writer.channel.peers.push(hidden.channel, visible.channel);

    writer.coordinator.onDidOverwrite();
    expect(writer.reload).not.toHaveBeenCalled();
    expect(hidden.reload).toHaveBeenCalledTimes(1);
    expect(visible.reload).not.toHaveBeenCalled();
    visible.becomeHidden();
    expect(visible.reload).toHaveBeenCalledTimes(1);
  });

  it("reloads when another tab deleted the stored database", () => {
    const t = tab(false);
    t.coordinator.onVersionChange();
    expect(t.reload).toHaveBeenCalledTimes(1);
  });
});
