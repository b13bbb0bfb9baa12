import { FLAG_NAMES, type FlagName } from "./flag-names";
import type { FlagValues } from "./runtime-config-store";

export type OverrideChoice = "default" | "true" | "false";

export const OVERRIDE_CHOICES: readonly { value: OverrideChoice; label: string }[] = [
  { value: "default", label: "Default" },
  { value: "true", label: "True" },
  { value: "false", label: "False" },
];

export interface FlagOverrideRow {
  flag: FlagName;
  /** What the service's configuration says. */
  serverValue: boolean;
  choice: OverrideChoice;
}

const SORTED_FLAGS: readonly FlagName[] = [...FLAG_NAMES].sort();

/** One row per flag, sorted by name, with the service's value and this device's choice. */
export function flagOverrideRows(config: FlagValues, overrides: FlagValues): FlagOverrideRow[] {
  return SORTED_FLAGS.map((flag) => {
    const override = overrides[flag];
    return {
      flag,
      serverValue: config[flag] ?? false,
      choice: override === undefined ? "default" : override ? "true" : "false",
    };
  });
}

export function overrideCount(overrides: FlagValues): number {
  return Object.keys(overrides).length;
}

/** The override a choice stands for; "default" means none. */
export function overrideFromChoice(choice: OverrideChoice): boolean | undefined {
  return choice === "default" ? undefined : choice === "true";
}
