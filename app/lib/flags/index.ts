// Runtime configuration: the flag list, the store, the loader and the hooks screens read flags with.
export { FLAG_NAMES, defaultFlags, isFlagName, type FlagMap, type FlagName } from "./flag-names";
export { RUNTIME_CONFIG_STORAGE_KEY, runtimeConfigStore, type FlagValues, type RuntimeConfigState } from "./runtime-config-store";
export { effectiveFlag, useFlag } from "./use-flag";
export { RUNTIME_CONFIG_REFETCH_MS, RuntimeConfigLoader, useRuntimeConfig, type RuntimeConfigLoaderOptions } from "./use-runtime-config";
export { applyRuntimeConfigVersion } from "./config-version";
export { FETCH_FAILED_MESSAGE, readFlagValues, runtimeConfigQueryKey } from "./fetch-runtime-config";
export {
  OVERRIDE_CHOICES,
  flagOverrideRows,
  overrideCount,
  overrideFromChoice,
  type FlagOverrideRow,
  type OverrideChoice,
} from "./developer-overrides";
