// The one line that stands for an answer's tool steps.
import type { AskStep } from "./types";

/** While running without text: what it does now; afterwards up to three distinct labels. */
export function trailText(steps: readonly AskStep[], running: boolean, hasText: boolean): string {
  if (steps.length === 0) return "";
  if (running && !hasText) {
    const last = steps.at(-1)!;
    return last.done ? "Thinking…" : `${last.label}…`;
  }
  const labels = [...new Set(steps.map((s) => s.label))];
  const shown = labels.slice(0, 3).join(" · ");
  return labels.length > 3 ? `${shown} · ${labels.length - 3} more` : shown;
}
