import { useEffect, useRef } from "react";
import { unsavedChanges, type UnsavedArea, type UnsavedChangesRegistry } from "./unsavedChanges";

/**
 * Registers an editor for as long as it is mounted. `dirty` and `ask` are
 * read when an exit asks, so they may change on every render.
 */
export function useUnsavedChangesGuard(area: UnsavedArea, dirty: () => boolean, ask: (leave: () => void) => void, registry: UnsavedChangesRegistry = unsavedChanges): void {
  const latest = useRef({ dirty, ask });
  latest.current = { dirty, ask };
  useEffect(() => {
    const unregister = registry.register({
      area,
      dirty: () => latest.current.dirty(),
      ask: (leave) => latest.current.ask(leave),
    });
    return unregister;
  }, [area, registry]);
}
