// The stand-in's fixtures: the demo account (fixtures/demo.json) with every
// other fixtures/*.json file laid over it in name order. Objects are merged
// key by key; any other value (lists too) replaces what was there.
import { readdirSync, readFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

const here = dirname(fileURLToPath(import.meta.url));
const FIXTURES_DIR = join(here, "fixtures");

const isObject = (value) => typeof value === "object" && value !== null && !Array.isArray(value);

export function overlay(base, over) {
  if (!isObject(base) || !isObject(over)) return over;
  const merged = { ...base };
  for (const [key, value] of Object.entries(over)) merged[key] = key in base ? overlay(base[key], value) : value;
  return merged;
}

/** The demo fixtures with the overlays of the other areas. */
export function loadFixtures(dir = FIXTURES_DIR) {
  const read = (name) => JSON.parse(readFileSync(join(dir, name), "utf8"));
  const overlays = readdirSync(dir)
    .filter((name) => name.endsWith(".json") && name !== "demo.json")
    .sort();
  return overlays.reduce((fixtures, name) => overlay(fixtures, read(name)), read("demo.json"));
}
