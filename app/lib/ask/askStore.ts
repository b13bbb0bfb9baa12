// The assistant's page state: the answer under way, failures left under
// their threads, and thread titles the service announced. Not kept across
// reloads and emptied at sign-out. It sends through whatever connection the
// home installs, so signed-out pages load it without the sync code.
import { createStore } from "zustand/vanilla";
import { useStore } from "zustand";
import { applyToLive, LOST_CONNECTION } from "./liveTurn";
import { emptyAnswer, type LiveTurn } from "./types";

export interface AskSender {
  /** False when the message could not be sent. */
  send(threadId: string | null, text: string): boolean;
  stop(): boolean;
}

export interface AskState {
  live: LiveTurn | null;
  failures: Record<string, string>;
  titles: Record<string, string>;
}

type Message = { type: string; [field: string]: unknown };

const INITIAL: AskState = { live: null, failures: {}, titles: {} };

export const askStore = createStore<AskState>(() => INITIAL);

let sender: AskSender | null = null;
let turns = 0;

/** The home installs the page socket's sends; returns a function removing them. */
export function setAskSender(next: AskSender | null): () => void {
  sender = next;
  return () => {
    if (sender === next) sender = null;
  };
}

/**
 * Asks a question: none while an answer runs or when the connection cannot
 * send. Returns the turn's id.
 */
export function startTurn(threadId: string | null, text: string, afterSeq: number | null): number | null {
  const state = askStore.getState();
  if (state.live?.status === "running" || !sender) return null;
  if (!sender.send(threadId, text)) return null;
  const id = ++turns;
  const failures = { ...state.failures };
  if (threadId) delete failures[threadId];
  askStore.setState({
    failures,
    live: { id, threadId, question: text, afterSeq, answer: emptyAnswer(), status: "running", failure: null, textBreak: false },
  });
  return id;
}

export function stopTurn(): void {
  sender?.stop();
}

/** Every page-socket message whose type begins with "ask_". */
export function applyAskMessage(message: Message): void {
  const state = askStore.getState();
  let titles = state.titles;
  if (message.type === "ask_started" && typeof message.thread_id === "string" && typeof message.title === "string" && message.title.trim() !== "") {
    titles = { ...titles, [message.thread_id]: message.title };
  }
  const live = applyToLive(state.live, message);
  if (live !== state.live || titles !== state.titles) askStore.setState({ live, titles });
}

/** The page socket closed: an answer under way fails. */
export function askConnectionLost(): void {
  const { live } = askStore.getState();
  if (live?.status === "running") askStore.setState({ live: { ...live, status: "failed", failure: LOST_CONNECTION } });
}

/**
 * Clears a finished turn once its thread has been fetched again; a failure
 * stays under the thread until the next question.
 */
export function settleTurn(turnId: number): void {
  const state = askStore.getState();
  const live = state.live;
  if (!live || live.id !== turnId || live.status === "running") return;
  const failures = live.status === "failed" && live.threadId && live.failure ? { ...state.failures, [live.threadId]: live.failure } : state.failures;
  askStore.setState({ live: null, failures });
}

export function resetAsk(): void {
  askStore.setState(INITIAL, true);
}

export function useAskState<T>(select: (state: AskState) => T): T {
  return useStore(askStore, select);
}
