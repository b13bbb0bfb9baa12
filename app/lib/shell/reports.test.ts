import { act, cleanup, renderHook } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { installFakeShell, type FakeShell } from "./testing/fake-shell";

let fake: FakeShell;

beforeEach(() => {
  localStorage.clear();
  vi.resetModules();
  fake = installFakeShell();
});

afterEach(() => {
  cleanup();
  fake.uninstall();
  vi.restoreAllMocks();
});

const sentArgs = (command: string) => fake.calls.filter(([c]) => c === command).map(([, args]) => args);

describe("ring listener switch", () => {
  it("follows the corner pop-up preference at once", async () => {
    const [{ useShellRingListener }, { cornerPopupStore }] = await Promise.all([import("./reports"), import("./stores")]);
    renderHook(() => useShellRingListener(true));
    act(() => cornerPopupStore.getState().setOn(false));
    act(() => cornerPopupStore.getState().setOn(true));
    await vi.waitFor(() =>
      expect(sentArgs("set_ring_listener")).toEqual([{ enabled: true }, { enabled: false }, { enabled: true }]),
    );
  });

  it("stays off while the ring toast is not enabled", async () => {
    const [{ useShellRingListener }, { cornerPopupStore }] = await Promise.all([import("./reports"), import("./stores")]);
    const { rerender } = renderHook(({ flag }) => useShellRingListener(flag), { initialProps: { flag: false } });
    act(() => cornerPopupStore.getState().setOn(false));
    act(() => cornerPopupStore.getState().setOn(true));
    rerender({ flag: true });
    await vi.waitFor(() => expect(sentArgs("set_ring_listener")).toEqual([{ enabled: false }, { enabled: true }]));
  });
});

describe("network report", () => {
  it("reports the state at start and on every change", async () => {
    const { useShellNetworkReport } = await import("./reports");
    const online = vi.spyOn(navigator, "onLine", "get").mockReturnValue(true);
    const { unmount } = renderHook(() => useShellNetworkReport());
    online.mockReturnValue(false);
    window.dispatchEvent(new Event("offline"));
    online.mockReturnValue(true);
    window.dispatchEvent(new Event("online"));
    unmount();
    window.dispatchEvent(new Event("offline"));
    await vi.waitFor(() =>
      expect(sentArgs("set_network_online")).toEqual([{ online: true }, { online: false }, { online: true }]),
    );
  });
});

describe("window theme", () => {
  it.each(["light", "dark", null] as const)("sends %s for the main window", async (value) => {
    const { setShellWindowTheme } = await import("./reports");
    setShellWindowTheme(value);
    await vi.waitFor(() => expect(sentArgs("plugin:window|set_theme")).toEqual([{ label: "main", value }]));
  });
});
