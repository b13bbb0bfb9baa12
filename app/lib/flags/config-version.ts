import { runtimeConfigStore } from "./runtime-config-store";

/**
 * Records the configuration version history sync announced (the last of an
 * applied batch). A mounted, signed-in loader that last saw a lower version
 * refetches the configuration at once.
 */
export function applyRuntimeConfigVersion(version: number): void {
  runtimeConfigStore.getState().setVersion(version);
}
