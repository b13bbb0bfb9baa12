import { useEffect, useRef } from "react";
import { matchesShortcut, parseShortcut } from "./shortcut";

/**
 * True when the key-down happened inside something the user types into. A
 * shortcut there never cancels the default action, so the field or editor
 * keeps its own keys (mod+b still makes text bold, mod+z still undoes), and a
 * key the editor already handled (it cancelled the event) is left to it.
 */
export function isEditableTarget(target: EventTarget | null): boolean {
  if (!(target instanceof HTMLElement)) return false;
  if (target.isContentEditable) return true;
  // Some engines (and jsdom) leave isContentEditable unset; the attribute decides.
  if (target.closest('[contenteditable]:not([contenteditable="false"])')) return true;
  const tag = target.tagName;
  if (tag === "TEXTAREA" || tag === "SELECT") return true;
  if (tag === "INPUT") {
    const type = (target as HTMLInputElement).type;
    return !["checkbox", "radio", "button", "submit", "reset", "range", "color", "file"].includes(type);
  }
  return false;
}

export function useGlobalShortcut(
  shortcut: string,
  handler: (event: KeyboardEvent) => void,
  enabled = true,
): void {
  const handlerRef = useRef(handler);
  handlerRef.current = handler;
  useEffect(() => {
    if (!enabled) return;
    const parsed = parseShortcut(shortcut);
    const onKeyDown = (event: KeyboardEvent) => {
      if (!matchesShortcut(event, parsed)) return;
      if (isEditableTarget(event.target)) {
        if (event.defaultPrevented) return;
      } else {
        event.preventDefault();
      }
      handlerRef.current(event);
    };
    window.addEventListener("keydown", onKeyDown);
    return () => window.removeEventListener("keydown", onKeyDown);
  }, [shortcut, enabled]);
}
