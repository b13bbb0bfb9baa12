import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { PRE_PAINT_THEME_SCRIPT } from "./theme-script";

function run(prefersDark: boolean) {
  vi.spyOn(window, "matchMedia").mockImplementation(
    (query: string) => ({ matches: prefersDark && query === "(prefers-color-scheme: dark)" }) as MediaQueryList,
  );
  new Function(PRE_PAINT_THEME_SCRIPT)();
  return document.documentElement.dataset.mode;
}

describe("pre-paint theme script", () => {
  beforeEach(() => {
    localStorage.clear();
    delete document.documentElement.dataset.mode;
    if (!window.matchMedia) {
      Object.defineProperty(window, "matchMedia", { configurable: true, writable: true, value: () => ({ matches: false }) });
    }
  });
  afterEach(() => vi.restoreAllMocks());

  const appearance = (value: unknown) => JSON.stringify({ state: { appearance: value }, version: 0 });

  it.each([
    { flag: "1", stored: appearance("dark"), prefersDark: false, mode: "dark" },
    { flag: "1", stored: appearance("light"), prefersDark: true, mode: undefined },
    { flag: "1", stored: appearance("system"), prefersDark: true, mode: "dark" },
    { flag: "1", stored: appearance("system"), prefersDark: false, mode: undefined },
    { flag: "1", stored: appearance(""), prefersDark: true, mode: "dark" },
    { flag: "1", stored: null, prefersDark: true, mode: "dark" },
    { flag: "1", stored: "{not json", prefersDark: true, mode: undefined },
    { flag: null, stored: appearance("dark"), prefersDark: true, mode: undefined },
    { flag: "true", stored: appearance("dark"), prefersDark: true, mode: undefined },
  ])("flag $flag, stored $stored, dark system $prefersDark → $mode", ({ flag, stored, prefersDark, mode }) => {
    if (flag !== null) localStorage.setItem("quillmere-dark-mode-on", flag);
    if (stored !== null) localStorage.setItem("quillmere-appearance", stored);
    expect(run(prefersDark)).toBe(mode);
  });

  it("stays light when storage cannot be read", () => {
    vi.spyOn(Storage.prototype, "getItem").mockImplementation(() => {
      throw new Error("denied");
    });
    expect(run(true)).toBeUndefined();
  });
});
