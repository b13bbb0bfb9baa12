// The answer under way, message by message as the service streams it.
import { changeStatus } from "./changes";
import type { AskStep, LiveTurn } from "./types";

export const LOST_CONNECTION = "Lost the connection while answering. Reopen this conversation in a moment to see the answer.";
/** Shown when the service fails an answer without saying why. */
export const ANSWER_FAILED = "Ask couldn't finish this answer. Try again in a moment.";

type Message = { type: string; [field: string]: unknown };

const text = (value: unknown): string => (typeof value === "string" ? value : "");

/** A finished step completes the last unfinished one of its tool; anything else is appended. */
export function addStep(steps: readonly AskStep[], step: AskStep): AskStep[] {
  if (step.done) {
    for (let i = steps.length - 1; i >= 0; i--) {
      if (steps[i]!.tool === step.tool && !steps[i]!.done) return [...steps.slice(0, i), step, ...steps.slice(i + 1)];
    }
  }
  return [...steps, step];
}

/**
 * The live turn after one "ask_*" message. Messages of another thread are
 * ignored, and a finished turn takes no more: a late delta must not change
 * an answer already shown as done.
 */
export function applyToLive(live: LiveTurn | null, message: Message): LiveTurn | null {
  if (!live || live.status !== "running") return live;
  const threadId = typeof message.thread_id === "string" ? message.thread_id : null;
  if (threadId !== null && live.threadId !== null && threadId !== live.threadId) return live;
  switch (message.type) {
    case "ask_started":
      return live.threadId === null && threadId !== null ? { ...live, threadId } : live;
    case "ask_delta": {
      const delta = text(message.text);
      if (delta === "") return live;
      const current = live.answer.text;
      const joined = live.textBreak && current !== "" ? `${current}\n\n${delta}` : current + delta;
      return { ...live, textBreak: false, answer: { ...live.answer, text: joined } };
    }
    case "ask_trail": {
      const tool = text(message.tool);
      const step: AskStep = { tool, label: text(message.label) || tool, done: message.done === true };
      return { ...live, textBreak: true, answer: { ...live.answer, steps: addStep(live.answer.steps, step) } };
    }
    case "ask_change": {
      const change = (message.change ?? {}) as Record<string, unknown>;
      if (typeof change.id !== "string") return live;
      const args = change.args && typeof change.args === "object" ? (change.args as Record<string, unknown>) : {};
      const card = { id: change.id, title: text(change.title) || "Change", args, status: changeStatus(change.status), error: null };
      return { ...live, answer: { ...live.answer, cards: [...live.answer.cards, card] } };
    }
    case "ask_done":
      return message.stop_reason === "stopped" ? { ...live, status: "stopped", answer: { ...live.answer, stopped: true } } : { ...live, status: "answered" };
    case "ask_failed":
      return { ...live, status: "failed", failure: text(message.message).trim() || ANSWER_FAILED };
    default:
      return live;
  }
}
