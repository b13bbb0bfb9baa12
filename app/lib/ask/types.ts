// What the assistant's screens show: answers with their tool steps and
// proposed changes, and the threads the service keeps.

export type ChangeStatus = "proposed" | "applying" | "applied" | "discarded" | "failed";

export interface AskStep {
  tool: string;
  label: string;
  done: boolean;
}

export interface ChangeCard {
  id: string;
  title: string;
  args: Record<string, unknown>;
  status: ChangeStatus;
  error: string | null;
}

export interface Answer {
  steps: AskStep[];
  text: string;
  cards: ChangeCard[];
  stopped: boolean;
}

export type LiveStatus = "running" | "answered" | "stopped" | "failed";

export interface LiveTurn {
  /** A counter: one per question asked in this page. */
  id: number;
  /** None until the service names the thread. */
  threadId: string | null;
  question: string;
  /** The thread's messages up to this one were there before the question. */
  afterSeq: number | null;
  answer: Answer;
  status: LiveStatus;
  failure: string | null;
  /** A tool step came in since the last text: the next text starts a paragraph. */
  textBreak: boolean;
}

/** A part of a stored message: "text" {text}, "tool_use" {name} or "tool_result" {content: JSON text}. */
export interface MessagePart {
  type: string;
  text?: unknown;
  name?: unknown;
  content?: unknown;
}

export interface ThreadMessage {
  seq: number;
  role: string;
  content: MessagePart[];
}

export interface ThreadChange {
  id: string;
  tool: string;
  args: Record<string, unknown>;
  status: string;
  error?: string | null;
}

export interface AskThread {
  messages: ThreadMessage[];
  changes: ThreadChange[];
  toolTitles: Record<string, string>;
}

export interface ThreadSummary {
  id: string;
  title: string;
  updatedAt: string;
}

export type ThreadEntry = { kind: "question"; key: string; text: string } | { kind: "answer"; key: string; answer: Answer };

export const emptyAnswer = (): Answer => ({ steps: [], text: "", cards: [], stopped: false });
