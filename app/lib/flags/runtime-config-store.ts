import { createPersistedStore } from "../stores/persisted-store";
import { defaultFlags, type FlagMap, type FlagName } from "./flag-names";

export type FlagValues = Partial<FlagMap>;

export interface RuntimeConfigState {
  /** The last configuration received (every flag off before the first). */
  config: FlagValues;
  /** A signed-in configuration has been received. */
  hasLoaded: boolean;
  /** The latest configuration version history sync has announced. */
  version: number;
  /** This device's own choices, which win over the configuration. */
  overrides: FlagValues;
  /** Stores a signed-in configuration. */
  setConfig(config: FlagValues): void;
  /** Stores a signed-out configuration, unless a signed-in one has already arrived. */
  applyPublicConfig(config: FlagValues): void;
  setVersion(version: number): void;
  /** Sets one override; `undefined` removes it. */
  setOverride(flag: FlagName, value: boolean | undefined): void;
  clearOverrides(): void;
  /** Back to the defaults: no overrides, nothing loaded, version 0. */
  reset(): void;
}

export const RUNTIME_CONFIG_STORAGE_KEY = "runtime-config-storage";

function initialData() {
  return { config: defaultFlags() as FlagValues, hasLoaded: false, version: 0, overrides: {} as FlagValues };
}

export const runtimeConfigStore = createPersistedStore<RuntimeConfigState>(
  RUNTIME_CONFIG_STORAGE_KEY,
  (set, get) => ({
    ...initialData(),
    setConfig: (config) => set({ config, hasLoaded: true }),
    applyPublicConfig: (config) => {
      if (!get().hasLoaded) set({ config });
    },
    setVersion: (version) => set({ version }),
    setOverride: (flag, value) =>
      set((state) => {
        const overrides = { ...state.overrides };
        if (value === undefined) delete overrides[flag];
        else overrides[flag] = value;
        return { overrides };
      }),
    clearOverrides: () => set({ overrides: {} }),
    reset: () => set(initialData()),
  }),
  { resetOnSignOut: true },
);
