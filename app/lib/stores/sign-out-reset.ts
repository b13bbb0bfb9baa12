const resets = new Set<() => void>();

/** Registers a store's reset to run at local sign-out; returns a function that unregisters it. */
export function registerSignOutReset(reset: () => void): () => void {
  resets.add(reset);
  return () => resets.delete(reset);
}

/** Puts every registered store back to its initial state. */
export function resetRegisteredStores(): void {
  for (const reset of resets) reset();
}
