// @vitest-environment node
import { readdirSync, readFileSync } from "node:fs";
import { join, relative, resolve } from "node:path";
import { describe, expect, it, vi } from "vitest";
import { glideBehavior, glideIntoView, glideTo, prefersReducedMotion, REDUCED_MOTION_QUERY } from "./motion";

const windowAsking = (reduce: boolean) => ({ matchMedia: vi.fn((query: string) => ({ matches: reduce && query === REDUCED_MOTION_QUERY }) as MediaQueryList) });

describe("scrolling started from code", () => {
  it.each([
    { asked: "less motion", win: windowAsking(true), reduced: true, behavior: "instant" },
    { asked: "no preference", win: windowAsking(false), reduced: false, behavior: "smooth" },
    { asked: "nothing (no window)", win: null, reduced: false, behavior: "smooth" },
  ])("with $asked it scrolls $behavior", ({ win, reduced, behavior }) => {
    expect(prefersReducedMotion(win)).toBe(reduced);
    expect(glideBehavior(win)).toBe(behavior);
    const el = { scrollTo: vi.fn(), scrollIntoView: vi.fn() } as unknown as Element;
    glideTo(el, { top: 500 }, win);
    glideIntoView(el, { block: "nearest" }, win);
    expect(el.scrollTo).toHaveBeenCalledWith({ top: 500, behavior });
    expect(el.scrollIntoView).toHaveBeenCalledWith({ block: "nearest", behavior });
  });

  // A smooth scroll asked of the DOM directly animates under reduced motion
  // too; every one goes through the helpers above.
  it("no page code asks the DOM for a smooth scroll itself", () => {
    const app = resolve(import.meta.dirname, "../..");
    const sources = (dir: string): string[] =>
      readdirSync(dir, { withFileTypes: true }).flatMap((entry) => {
        const path = join(dir, entry.name);
        if (entry.isDirectory()) return sources(path);
        return /\.tsx?$/.test(entry.name) && !/\.test\.tsx?$/.test(entry.name) ? [path] : [];
      });
    const own = resolve(import.meta.dirname, "motion.ts");
    const smooth = sources(app)
      .filter((file) => file !== own && /behavior\s*:\s*["'`]smooth["'`]|scroll-smooth/.test(readFileSync(file, "utf8")))
      .map((file) => relative(app, file));
    expect(smooth).toEqual([]);
  });
});
