// Whether someone is looking at the page: it is visible and has focus. Reads
// (seen marks, read receipts) are made only then; a hidden window (the
// desktop shell hides on close) or one behind another does not count.
import { useSyncExternalStore } from "react";

export interface AttentionSource {
  visible(): boolean;
  focused(): boolean;
  /** Calls back on any change of either; answers the unsubscribe. */
  listen(onChange: () => void): () => void;
}

export const documentAttention: AttentionSource = {
  visible: () => typeof document === "undefined" || document.visibilityState === "visible",
  focused: () => typeof document === "undefined" || document.hasFocus(),
  listen(onChange) {
    if (typeof window === "undefined") return () => {};
    document.addEventListener("visibilitychange", onChange);
    window.addEventListener("focus", onChange);
    window.addEventListener("blur", onChange);
    return () => {
      document.removeEventListener("visibilitychange", onChange);
      window.removeEventListener("focus", onChange);
      window.removeEventListener("blur", onChange);
    };
  },
};

let source: AttentionSource = documentAttention;

/** Tests (and the shell, should it know better) may give another source. */
export function setAttentionSource(next: AttentionSource | null): void {
  source = next ?? documentAttention;
}

export function hasPageAttention(): boolean {
  return source.visible() && source.focused();
}

const subscribe = (onChange: () => void) => source.listen(onChange);

/** True while the page is visible and focused; re-renders on every change. */
export function usePageAttention(): boolean {
  return useSyncExternalStore(subscribe, hasPageAttention, () => true);
}
