import { useStore } from "zustand";
import type { FlagName } from "./flag-names";
import { runtimeConfigStore, type RuntimeConfigState } from "./runtime-config-store";

/** A flag's effective value: this device's override, else the configuration's value, else off. */
export function effectiveFlag(state: Pick<RuntimeConfigState, "config" | "overrides">, flag: FlagName): boolean {
  return state.overrides[flag] ?? state.config[flag] ?? false;
}

/** The effective value of one flag, kept current as the configuration or overrides change. */
export function useFlag(flag: FlagName): boolean {
  return useStore(runtimeConfigStore, (state) => effectiveFlag(state, flag));
}
