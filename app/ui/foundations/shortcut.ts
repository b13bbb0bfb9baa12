/** The shortcut notation: "mod+k", "mod+shift+s", "mod+,". */
export interface ParsedShortcut {
  key: string;
  mod: boolean;
  shift: boolean;
  alt: boolean;
}

export function parseShortcut(text: string): ParsedShortcut {
  const parts = text.toLowerCase().split("+").map((p) => p.trim());
  return {
    key: parts[parts.length - 1] ?? "",
    mod: parts.some((p) => p === "mod" || p === "cmd" || p === "ctrl"),
    shift: parts.includes("shift"),
    alt: parts.some((p) => p === "alt" || p === "option"),
  };
}

export function isMacPlatform(): boolean {
  if (typeof navigator === "undefined") return false;
  return /Mac|iPhone|iPad|iPod/.test(navigator.userAgent);
}

type ModifierEvent = Pick<KeyboardEvent, "key" | "ctrlKey" | "metaKey" | "shiftKey" | "altKey">;

/**
 * True when the event is exactly the shortcut. The platform's other modifier
 * (Control on a Mac, Meta elsewhere) must be released as well: otherwise
 * Ctrl+Meta+K would fire "mod+k" and steal a chord the system or another
 * binding owns.
 */
export function matchesShortcut(
  event: ModifierEvent,
  parsed: ParsedShortcut,
  mac: boolean = isMacPlatform(),
): boolean {
  if (event.key.toLowerCase() !== parsed.key) return false;
  const platformMod = mac ? event.metaKey : event.ctrlKey;
  const otherMod = mac ? event.ctrlKey : event.metaKey;
  return (
    platformMod === parsed.mod &&
    !otherMod &&
    event.shiftKey === parsed.shift &&
    event.altKey === parsed.alt
  );
}

const keyNames: Record<string, string> = {
  enter: "Enter",
  esc: "Esc",
  escape: "Esc",
  space: "Space",
  tab: "Tab",
  backspace: "Backspace",
  delete: "Delete",
};

export function formatShortcut(text: string, mac: boolean = isMacPlatform()): string {
  const parsed = parseShortcut(text);
  const key = keyNames[parsed.key] ?? parsed.key.toUpperCase();
  const parts: string[] = [];
  if (parsed.mod) parts.push(mac ? "⌘" : "Ctrl");
  if (parsed.alt) parts.push(mac ? "⌥" : "Alt");
  if (parsed.shift) parts.push(mac ? "⇧" : "Shift");
  parts.push(key);
  return parts.join(mac ? "" : "+");
}
