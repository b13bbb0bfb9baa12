// Owners of the page socket's messages that live in other features: the
// ring presenter and the assistant fill these slots when they start.
import type { RealtimeMessage } from "../realtime";

export interface RingPresenter {
  /** "incoming_ring" and "ring_canceled". */
  handle(message: RealtimeMessage): void;
}

export interface AssistantOwner {
  /** Messages whose type begins with "ask_". */
  apply(message: RealtimeMessage): void;
  /** The page socket was lost. */
  connectionLost(): void;
}

let ringPresenter: RingPresenter | null = null;
let assistant: AssistantOwner | null = null;

/** Installs the ring presenter; returns a function that removes it again. */
export function setRingPresenter(presenter: RingPresenter | null): () => void {
  ringPresenter = presenter;
  return () => {
    if (ringPresenter === presenter) ringPresenter = null;
  };
}

export function setAssistantOwner(owner: AssistantOwner | null): () => void {
  assistant = owner;
  return () => {
    if (assistant === owner) assistant = null;
  };
}

export function currentRingPresenter(): RingPresenter | null {
  return ringPresenter;
}

export function currentAssistantOwner(): AssistantOwner | null {
  return assistant;
}
