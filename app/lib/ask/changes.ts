// Change cards: the status a card shows, its title and the arguments worth
// showing.
import type { ChangeStatus } from "./types";

const STATUSES: readonly ChangeStatus[] = ["proposed", "applying", "applied", "discarded", "failed"];

/** A status the screens don't know reads as proposed. */
export function changeStatus(raw: unknown): ChangeStatus {
  return STATUSES.includes(raw as ChangeStatus) ? (raw as ChangeStatus) : "proposed";
}

/** The thread's own title for a tool, else its name made readable. */
export function toolTitle(tool: string, titles: Readonly<Record<string, string>> = {}): string {
  const own = titles[tool];
  if (typeof own === "string" && own.trim() !== "") return own;
  const words = tool.replace(/^quillmere_/, "").replace(/_/g, " ");
  return words.charAt(0).toUpperCase() + words.slice(1);
}

/** "startTime" and "start_time" both read "Start time". */
export function sentenceCaseKey(key: string): string {
  const words = key
    .replace(/([a-z0-9])([A-Z])/g, "$1 $2")
    .replace(/_/g, " ")
    .trim()
    .toLowerCase()
    .replace(/\s+/g, " ");
  return words.charAt(0).toUpperCase() + words.slice(1);
}

function isEmpty(value: unknown): boolean {
  if (value === null || value === undefined) return true;
  if (typeof value === "string") return value.trim() === "";
  if (Array.isArray(value)) return value.length === 0;
  if (typeof value === "object") return Object.keys(value as object).length === 0;
  return false;
}

/** The arguments a card lists: none null or empty, sorted by key, values as text. */
export function cardArguments(args: Readonly<Record<string, unknown>> | null | undefined): Array<{ key: string; label: string; value: string }> {
  if (!args || typeof args !== "object") return [];
  return Object.keys(args)
    .filter((key) => !isEmpty(args[key]))
    .sort()
    .map((key) => {
      const value = args[key];
      return { key, label: sentenceCaseKey(key), value: typeof value === "string" ? value : typeof value === "object" ? JSON.stringify(value) : String(value) };
    });
}

/** The line under a card's arguments. */
export function changeStatusLine(status: ChangeStatus, error: string | null): string {
  switch (status) {
    case "applied":
      return "Applied";
    case "applying":
      return "Applying…";
    case "discarded":
      return "Discarded. Nothing changed.";
    case "failed":
      return `Didn't apply: ${error && error.trim() !== "" ? error : "something went wrong"}`;
    default:
      return "Nothing changes until you apply it.";
  }
}
