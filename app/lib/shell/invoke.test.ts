import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { PAGE_OBJECT_KEY } from "./page-object";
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
  const [invoke, listen] = await Promise.all([import("./invoke"), import("./listen")]);
  return { ...invoke, ...listen };
}

describe("in a plain browser", () => {
  it("invokes nothing and subscribes to nothing", async () => {
    // A page object without the shell's internals is not a shell.
    const invoke = vi.fn();
    const listen = vi.fn();
    Object.assign(window, { [PAGE_OBJECT_KEY]: { core: { invoke }, event: { listen } } });
    const { invokeShell, invokeShellValue, listenShell } = await bridge();
    invokeShell("set_ring_listener", { enabled: true });
    expect(await invokeShellValue("take_accepted_ring")).toBeNull();
    const unlisten = listenShell("ring:accepted", () => {});
    unlisten();
    expect(invoke).not.toHaveBeenCalled();
    expect(listen).not.toHaveBeenCalled();
    Reflect.deleteProperty(window, PAGE_OBJECT_KEY);
  });
});

describe("invoking inside the shell", () => {
  it("passes commands and answers", async () => {
    fake = installFakeShell();
    fake.commands.current_ring = () => ({ ring_id: "r1" });
    const { invokeShell, invokeShellValue } = await bridge();
    invokeShell("set_network_online", { online: false });
    expect(await invokeShellValue("current_ring")).toEqual({ ring_id: "r1" });
    expect(await invokeShellValue("take_accepted_ring")).toBeNull();
    expect(fake.calls).toEqual([
      ["set_network_online", { online: false }],
      ["current_ring", undefined],
      ["take_accepted_ring", undefined],
    ]);
  });

  it.each([
    ["rejects", () => Promise.reject(new Error("not allowed"))],
    ["throws", () => {
      throw new Error("not allowed");
    }],
  ])("a command that %s is only a warning", async (_, command) => {
    fake = installFakeShell();
    fake.commands.set_session = command;
    const warn = vi.spyOn(console, "warn").mockImplementation(() => {});
    const { invokeShell, invokeShellValue } = await bridge();
    expect(() => invokeShell("set_session", { baseUrl: "https://x", token: "t" })).not.toThrow();
    expect(await invokeShellValue("set_session")).toBeNull();
    await vi.waitFor(() => expect(warn).toHaveBeenCalledTimes(2));
    expect(warn).toHaveBeenCalledWith("ring listener set_session failed", expect.any(Error));
  });
});
