// A stored thread as the screens show it: question bubbles and answers with
// their steps and change cards.
import { changeStatus, toolTitle } from "./changes";
import { emptyAnswer, type Answer, type AskThread, type ChangeCard, type ThreadEntry } from "./types";

/** What the service stores in an answer cut short by Stop. */
export const STOP_MARKER = "(Stopped before finishing.)";

function parseJson(raw: unknown): unknown {
  if (typeof raw !== "string") return raw;
  try {
    return JSON.parse(raw);
  } catch {
    return null;
  }
}

function cardFor(thread: AskThread, changeId: string): ChangeCard | null {
  const change = thread.changes.find((c) => c.id === changeId);
  if (!change) return null;
  return { id: change.id, title: toolTitle(change.tool, thread.toolTitles), args: change.args ?? {}, status: changeStatus(change.status), error: change.error ?? null };
}

/** The thread's entries, up to `afterSeq` when a question about it is under way. */
export function threadEntries(thread: AskThread, afterSeq: number | null = null): ThreadEntry[] {
  const entries: ThreadEntry[] = [];
  let open: Answer | null = null;
  const messages = [...thread.messages].sort((a, b) => a.seq - b.seq);
  for (const message of messages) {
    if (afterSeq !== null && message.seq > afterSeq) break;
    const parts = Array.isArray(message.content) ? message.content : [];
    if (message.role === "assistant") {
      if (!open) {
        open = emptyAnswer();
        entries.push({ kind: "answer", key: `a${message.seq}`, answer: open });
      }
      for (const part of parts) {
        if (part.type === "text" && typeof part.text === "string") {
          if (part.text === STOP_MARKER) open.stopped = true;
          else if (part.text !== "") open.text = open.text === "" ? part.text : `${open.text}\n\n${part.text}`;
        } else if (part.type === "tool_use" && typeof part.name === "string") {
          open.steps.push({ tool: part.name, label: toolTitle(part.name, thread.toolTitles), done: true });
        }
      }
      continue;
    }
    const texts = parts.filter((p) => p.type === "text" && typeof p.text === "string" && p.text.trim() !== "");
    const last = texts.at(-1);
    if (last) {
      open = null;
      entries.push({ kind: "question", key: `q${message.seq}`, text: String(last.text) });
      continue;
    }
    for (const part of parts) {
      if (part.type !== "tool_result" || !open) continue;
      const result = parseJson(part.content) as { status?: unknown; changeId?: unknown } | null;
      if (!result || typeof result !== "object" || result.status !== "proposed" || typeof result.changeId !== "string") continue;
      const card = cardFor(thread, result.changeId);
      if (card) open.cards.push(card);
    }
  }
  return entries;
}

/** The highest sequence number in a thread: a new question comes after it. */
export function lastSeq(thread: AskThread | null | undefined): number {
  return (thread?.messages ?? []).reduce((max, m) => Math.max(max, m.seq), 0);
}

/** Reads a thread answer; anything malformed becomes empty lists. */
export function readThread(data: unknown): AskThread | null {
  if (!data || typeof data !== "object") return null;
  const raw = data as Partial<AskThread>;
  return {
    messages: Array.isArray(raw.messages) ? raw.messages.filter((m) => m && typeof m.seq === "number") : [],
    changes: Array.isArray(raw.changes) ? raw.changes.filter((c) => c && typeof c.id === "string") : [],
    toolTitles: raw.toolTitles && typeof raw.toolTitles === "object" ? raw.toolTitles : {},
  };
}
