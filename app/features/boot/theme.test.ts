import { act, renderHook } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { installFakeShell, type FakeShell } from "../../lib/shell/testing/fake-shell";

let fake: FakeShell;
let systemDark = false;
const mediaListeners = new Set<(event: { matches: boolean }) => void>();

beforeEach(() => {
  localStorage.clear();
  document.documentElement.removeAttribute("data-mode");
  vi.resetModules();
  fake = installFakeShell();
  systemDark = false;
  mediaListeners.clear();
  vi.stubGlobal("matchMedia", (query: string) => ({
    media: query,
    get matches() {
      return systemDark;
    },
    addEventListener: (_: string, listener: (event: { matches: boolean }) => void) => mediaListeners.add(listener),
    removeEventListener: (_: string, listener: (event: { matches: boolean }) => void) => mediaListeners.delete(listener),
  }));
});

afterEach(() => {
  fake.uninstall();
  vi.unstubAllGlobals();
});

async function mountTheme(stored: "light" | "dark" | "system") {
  const [{ useTheme }, { runtimeConfigStore }, { appearanceStore }] = await Promise.all([
    import("./theme"),
    import("../../lib/flags"),
    import("../../lib/shell"),
  ]);
  appearanceStore.getState().setAppearance(stored);
  renderHook(() => useTheme());
  return { runtimeConfigStore, appearanceStore };
}

const mode = () => document.documentElement.getAttribute("data-mode");
const windowThemes = () => fake.calls.filter(([c]) => c === "plugin:window|set_theme").map(([, args]) => args);

describe("theme", () => {
  it("leaves the pre-paint choice alone until a signed-in configuration has loaded", async () => {
    document.documentElement.setAttribute("data-mode", "dark");
    localStorage.setItem("quillmere-dark-mode-on", "1");
    await mountTheme("dark");
    expect(mode()).toBe("dark");
    expect(localStorage.getItem("quillmere-dark-mode-on")).toBe("1");
    expect(windowThemes()).toEqual([]);
  });

  it("without the flag ignores a stored dark appearance and removes the pre-paint key once loaded", async () => {
    document.documentElement.setAttribute("data-mode", "dark");
    localStorage.setItem("quillmere-dark-mode-on", "1");
    const { runtimeConfigStore } = await mountTheme("dark");
    act(() => runtimeConfigStore.getState().setConfig({ enable_dark_mode_web: false }));
    expect(mode()).toBeNull();
    expect(localStorage.getItem("quillmere-dark-mode-on")).toBeNull();
    await vi.waitFor(() => expect(windowThemes()).toEqual([{ label: "main", value: null }]));
  });

  it("with the flag applies the stored appearance and tells the shell window", async () => {
    const { runtimeConfigStore, appearanceStore } = await mountTheme("dark");
    act(() => runtimeConfigStore.getState().setConfig({ enable_dark_mode_web: true }));
    expect(mode()).toBe("dark");
    expect(localStorage.getItem("quillmere-dark-mode-on")).toBe("1");
    act(() => appearanceStore.getState().setAppearance("light"));
    expect(mode()).toBeNull();
    await vi.waitFor(() =>
      expect(windowThemes()).toEqual([
        { label: "main", value: "dark" },
        { label: "main", value: "light" },
      ]),
    );
  });

  it("follows the system live while the appearance is system, and the shell window follows it too", async () => {
    systemDark = true;
    const { runtimeConfigStore } = await mountTheme("system");
    act(() => runtimeConfigStore.getState().setConfig({ enable_dark_mode_web: true }));
    expect(mode()).toBe("dark");
    act(() => {
      systemDark = false;
      for (const listener of mediaListeners) listener({ matches: false });
    });
    expect(mode()).toBeNull();
    await vi.waitFor(() => expect(windowThemes()).toEqual([{ label: "main", value: null }]));
  });
});
