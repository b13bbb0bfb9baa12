import { describe, expect, it } from "vitest";
import { FLAG_NAMES, defaultFlags, type FlagName } from "./flag-names";
import { effectiveFlag } from "./use-flag";

describe("flag list", () => {
  it("holds 65 distinct flags, every one off by default", () => {
    expect(FLAG_NAMES).toHaveLength(65);
    expect(new Set(FLAG_NAMES).size).toBe(65);
    expect(Object.values(defaultFlags()).every((value) => value === false)).toBe(true);
    expect(Object.keys(defaultFlags()).sort()).toEqual([...FLAG_NAMES].sort());
  });

  it.each<FlagName>([
    "dev_tools_enabled",
    "enable_desktop_ring_toast",
    "enable_dark_mode_web",
    "enable_ask",
    "enable_setup_window_web",
    "enable_team_invites",
  ])("carries %s, read as off before any configuration", (flag) => {
    expect(FLAG_NAMES).toContain(flag);
    expect(effectiveFlag({ config: defaultFlags(), overrides: {} }, flag)).toBe(false);
  });
});

describe("effective flag value", () => {
  it.each<[string, boolean | undefined, boolean | undefined, boolean]>([
    ["an override wins over the configuration", false, true, false],
    ["an override can turn a flag on", true, false, true],
    ["the configuration applies without an override", undefined, true, true],
    ["a flag missing from the configuration is off", undefined, undefined, false],
  ])("%s", (_, override, configured, expected) => {
    const config = configured === undefined ? {} : { enable_ask: configured };
    const overrides = override === undefined ? {} : { enable_ask: override };
    expect(effectiveFlag({ config, overrides }, "enable_ask")).toBe(expected);
  });
});
