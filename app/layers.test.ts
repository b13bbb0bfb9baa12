// @vitest-environment node
// The pages' code flows one way: routes use features, features use ui, ui
// uses lib. A module that reaches up a layer (a store in lib taking a label
// from a component's folder, a component importing a feature's hook) ties
// the lower layer to screens it should not know, and the next move of that
// screen breaks code far from it. Tests may reach anywhere.
import { readdirSync, readFileSync } from "node:fs";
import { dirname, join, relative, resolve, sep } from "node:path";
import { describe, expect, it } from "vitest";

const APP = import.meta.dirname;
const LAYERS = ["lib", "ui", "features", "routes"] as const;
type Layer = (typeof LAYERS)[number];

function sources(dir: string): string[] {
  return readdirSync(dir, { withFileTypes: true }).flatMap((entry) => {
    const path = join(dir, entry.name);
    if (entry.isDirectory()) return sources(path);
    return /\.tsx?$/.test(entry.name) && !/\.test\.tsx?$/.test(entry.name) ? [path] : [];
  });
}

const layerOf = (path: string): Layer | null => {
  const top = relative(APP, path).split(sep)[0];
  return (LAYERS as readonly string[]).includes(top!) ? (top as Layer) : null;
};

const SPECIFIER = /(?:from|import)\s*\(?\s*["'](\.{1,2}\/[^"']+)["']/g;

/** "file → import" for each relative import of `text` that reaches a higher layer. */
export function upwardImports(file: string, text: string): string[] {
  const own = layerOf(file);
  if (!own) return [];
  const found: string[] = [];
  for (const [, specifier] of text.matchAll(SPECIFIER)) {
    const target = layerOf(resolve(dirname(file), specifier!));
    if (target && LAYERS.indexOf(target) > LAYERS.indexOf(own)) found.push(`${relative(APP, file)} → ${specifier}`);
  }
  return found;
}

describe("the pages' layers", () => {
  it.each([
    ["lib", "import { x } from \"../../ui/inputs/phone\";", 1],
    ["lib", "export * from \"../../features/calls\";", 1],
    ["ui", "const m = await import(\"../../routes/home\");", 1],
    ["features", "import { useFlag } from \"../../lib/flags\";", 0],
    ["routes", "import { HomeFrame } from \"../features/home\";", 0],
    ["ui", "import { cn } from \"./cn\";", 0],
  ])("a module of %s reading %s reaches up %i time(s)", (layer, text, count) => {
    const file = layer === "routes" ? join(APP, "routes", "page.tsx") : join(APP, layer, "area", "module.ts");
    expect(upwardImports(file, text)).toHaveLength(count);
  });

  it("no module imports from a layer above its own", () => {
    const found = LAYERS.flatMap((layer) => sources(join(APP, layer))).flatMap((file) => upwardImports(file, readFileSync(file, "utf8")));
    expect(found).toEqual([]);
  });
});
