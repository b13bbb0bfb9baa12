// The kit's colour tokens read straight from kit.css, and the contrast of
// every text colour on every background it is drawn on, in both themes:
// 4.5:1 for text, 3:1 for the focus ring.
import { readFileSync } from "node:fs";
import { resolve } from "node:path";
import { describe, expect, it } from "vitest";

const css = readFileSync(resolve(__dirname, "kit.css"), "utf8");

function tokens(selector: string): Map<string, string> {
  const start = css.indexOf(`${selector} {`);
  const block = css.slice(start, css.indexOf("}", start));
  return new Map([...block.matchAll(/--qm-([a-z-]+):\s*([^;]+);/g)].map((m) => [m[1]!, m[2]!.trim()]));
}

type Rgba = [number, number, number, number];
function parse(colour: string): Rgba {
  const hex = /^#([0-9a-f]{6})$/i.exec(colour);
  if (hex) {
    const n = Number.parseInt(hex[1]!, 16);
    return [n >> 16, (n >> 8) & 255, n & 255, 1];
  }
  const rgb = /^rgb\((\d+) (\d+) (\d+)(?: \/ ([\d.]+))?\)$/.exec(colour);
  if (!rgb) throw new Error(`not a colour: ${colour}`);
  return [Number(rgb[1]), Number(rgb[2]), Number(rgb[3]), rgb[4] === undefined ? 1 : Number(rgb[4])];
}

/** `top` laid over the opaque `under`. */
const over = (top: Rgba, under: Rgba): Rgba => [0, 1, 2].map((i) => top[i]! * top[3] + under[i]! * (1 - top[3])).concat(1) as Rgba;

function luminance([r, g, b]: Rgba): number {
  const channel = (v: number) => {
    const s = v / 255;
    return s <= 0.03928 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
  };
  return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b);
}

export function contrast(a: Rgba, b: Rgba): number {
  const [hi, lo] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (hi! + 0.05) / (lo! + 0.05);
}

/** Every background text sits on: the opaque ones, and the see-through ones laid over the card they tint. */
function backgrounds(theme: Map<string, string>): Array<[string, Rgba]> {
  const at = (name: string) => parse(theme.get(name)!);
  const card = at("raised");
  return [
    ["canvas", at("canvas")],
    ["surface", at("surface")],
    ["raised", card],
    ["sunken", at("sunken")],
    ["hover", over(at("hover"), card)],
    ["hover on sunken", over(at("hover"), at("sunken"))],
    ["selected", over(at("selected"), card)],
    ["accent-soft", over(at("accent-soft"), card)],
  ];
}

const THEMES = [
  ["light", new Map([...tokens(":root")])],
  ["dark", new Map([...tokens(":root"), ...tokens('[data-mode="dark"]')])],
] as const;

describe.each(THEMES)("the %s theme's colours", (_name, theme) => {
  const at = (name: string) => parse(theme.get(name)!);

  it.each(["fg", "fg-muted", "fg-subtle", "accent", "danger", "success"])("text in %s reads at 4.5:1 on every background", (text) => {
    const low = backgrounds(theme).map(([bg, colour]) => [bg, Math.round(contrast(at(text), colour) * 100) / 100] as const).filter(([, ratio]) => ratio < 4.5);
    expect(low).toEqual([]);
  });

  it.each([
    ["accent-fg", "accent"],
    ["danger-fg", "danger"],
    ["success-fg", "success"],
    ["danger", "danger-soft"],
  ])("%s on %s reads at 4.5:1", (text, bg) => {
    expect(contrast(at(text), over(at(bg), at("raised")))).toBeGreaterThanOrEqual(4.5);
  });

  it("a status tag's text on its own tint reads at 4.5:1", () => {
    // The positive tag draws its colour at 15 % over the card, with the full colour as text.
    for (const tone of ["success"]) {
      const tint: Rgba = [...at(tone).slice(0, 3), 0.15] as Rgba;
      expect(contrast(at(tone), over(tint, at("raised"))), tone).toBeGreaterThanOrEqual(4.5);
    }
  });

  it("the focus ring (the accent) stands at 3:1 against every background", () => {
    const low = backgrounds(theme).filter(([, colour]) => contrast(at("accent"), colour) < 3);
    expect(low.map(([bg]) => bg)).toEqual([]);
  });
});
