// The account-verification documents dialog is opened by whoever shows the
// verification banner; screens elsewhere (a blocked call) ask it to open
// through this one slot. No opener registered: nothing offers the dialog.
import { useSyncExternalStore } from "react";

type Opener = () => void;

let opener: Opener | null = null;
const listeners = new Set<() => void>();

function changed(): void {
  for (const listener of listeners) listener();
}

/** Registers how the documents dialog opens; answers a function that unregisters it. */
export function registerDocumentsOpener(open: Opener): () => void {
  opener = open;
  changed();
  return () => {
    if (opener !== open) return;
    opener = null;
    changed();
  };
}

/** The registered opener, or null while none is. */
export function documentsOpener(): Opener | null {
  return opener;
}

export function useDocumentsOpener(): Opener | null {
  return useSyncExternalStore(
    (listener) => {
      listeners.add(listener);
      return () => void listeners.delete(listener);
    },
    documentsOpener,
    documentsOpener,
  );
}
