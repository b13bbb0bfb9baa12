// Editors holding changes that leaving would lose register here; every way
// out of them (a shortcut, the settings place changing under them, signing
// out, a reload) goes through `leaveUnsaved`, which lets the editor ask
// first.

/** Where an editor lives: what must go for it to be left. */
export type UnsavedArea = "settings-page" | "settings-dialog";

export interface UnsavedChangesGuard {
  area: UnsavedArea;
  /** Whether the editor holds unsaved changes now. */
  dirty(): boolean;
  /** Asks the user; calls `leave` once they chose to drop the changes. */
  ask(leave: () => void): void;
}

export interface UnsavedChangesRegistry {
  register(guard: UnsavedChangesGuard): () => void;
  /** Whether any editor in one of `areas` (every area when none are named) holds unsaved changes. */
  holdsUnsaved(areas?: readonly UnsavedArea[]): boolean;
  /**
   * Runs `leave` at once when nothing in `areas` is unsaved; otherwise the
   * newest editor holding changes asks first, then the next, and `leave`
   * runs only when each of them let go. Keeping one's changes cancels.
   */
  leave(leave: () => void, areas?: readonly UnsavedArea[]): void;
}

export interface UnloadTarget {
  addEventListener(type: "beforeunload", listener: (event: BeforeUnloadEvent) => void): void;
  removeEventListener(type: "beforeunload", listener: (event: BeforeUnloadEvent) => void): void;
}

export function createUnsavedChangesRegistry(target: UnloadTarget | null = typeof window === "undefined" ? null : window): UnsavedChangesRegistry {
  const guards: UnsavedChangesGuard[] = [];
  // A leave the user approved (signing out goes through a page load): the
  // browser's own question must not follow ours.
  let leaving = false;
  const inAreas = (g: UnsavedChangesGuard, areas?: readonly UnsavedArea[]) => !areas || areas.includes(g.area);
  const dirtyIn = (areas?: readonly UnsavedArea[]) => guards.filter((g) => inAreas(g, areas) && g.dirty());

  const onBeforeUnload = (event: BeforeUnloadEvent) => {
    if (leaving || dirtyIn().length === 0) return;
    // A reload or a closed tab asks with the browser's own question.
    event.preventDefault();
    event.returnValue = "";
  };

  return {
    register(guard) {
      if (guards.length === 0) target?.addEventListener("beforeunload", onBeforeUnload);
      guards.push(guard);
      return () => {
        const at = guards.indexOf(guard);
        if (at < 0) return;
        guards.splice(at, 1);
        if (guards.length === 0) target?.removeEventListener("beforeunload", onBeforeUnload);
      };
    },
    holdsUnsaved: (areas) => dirtyIn(areas).length > 0,
    leave(leave, areas) {
      const asked = new Set<UnsavedChangesGuard>();
      const next = () => {
        const guard = dirtyIn(areas)
          .filter((g) => !asked.has(g))
          .at(-1);
        if (!guard) {
          leaving = true;
          try {
            leave();
          } finally {
            leaving = false;
          }
          return;
        }
        asked.add(guard);
        guard.ask(next);
      };
      next();
    },
  };
}

/** The page's registry. */
export const unsavedChanges = createUnsavedChangesRegistry();

/** Leaves through the page's registry: see `UnsavedChangesRegistry.leave`. */
export function leaveUnsaved(leave: () => void, areas?: readonly UnsavedArea[]): void {
  unsavedChanges.leave(leave, areas);
}
