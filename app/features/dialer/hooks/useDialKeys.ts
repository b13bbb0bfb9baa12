// Keys typed anywhere in the window while dialling (outside text fields):
// Backspace deletes, Enter calls, mod+V pastes, and keypad keys type with their tone.
import { useEffect, useRef } from "react";
import { isEditableTarget } from "../../../ui/foundations/useGlobalShortcut";

export interface DialKeyActions {
  remove(): void;
  enter(): void;
  paste(): void;
  type(key: string): void;
  tone(key: string): void;
}

const KEYPAD = /^[0-9*#+]$/;

export function handleDialKey(event: KeyboardEvent, actions: DialKeyActions): boolean {
  if (isEditableTarget(event.target)) return false;
  if (event.key === "Backspace") {
    actions.remove();
    return true;
  }
  if (event.key === "Enter") {
    // A menu, or the button that opens one, keeps Enter for itself; so does
    // anything focused outside the dial view (a panel over it, the page).
    if (event.target instanceof Element && event.target.closest('[role^="menuitem"],[aria-haspopup]')) return false;
    if (event.target instanceof Element && event.target !== document.body && !event.target.closest("[data-compose-view]")) return false;
    actions.enter();
    return true;
  }
  if ((event.ctrlKey || event.metaKey) && event.key.toLowerCase() === "v") {
    actions.paste();
    return true;
  }
  if (event.ctrlKey || event.metaKey || event.altKey) return false;
  if (KEYPAD.test(event.key)) {
    if (event.repeat) return true;
    actions.tone(event.key);
    actions.type(event.key);
    return true;
  }
  return false;
}

export function useDialKeys(enabled: boolean, actions: DialKeyActions): void {
  const latest = useRef(actions);
  latest.current = actions;
  useEffect(() => {
    if (!enabled) return;
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.defaultPrevented) return;
      if (handleDialKey(event, latest.current)) event.preventDefault();
    };
    window.addEventListener("keydown", onKeyDown);
    return () => window.removeEventListener("keydown", onKeyDown);
  }, [enabled]);
}
