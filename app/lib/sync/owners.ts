// Owners of the page socket's messages that live in other features: the
// ring presenter and the assistant fill these slots when they start.
import type { RealtimeMessage } from "../realtime";
import { registerSignOutReset } from "../stores/sign-out-reset";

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

// Ring messages that come while no presenter is installed wait for one: the
// page socket signs in before the home has built its calling engine, and a
// ring dropped then never shows in these pages (the service sends it once).
// The latest few are kept; the presenter checks whether a ring is still live
// before it rings. Signing out drops them with the rest of the user's state.
export const HELD_RING_MESSAGES = 20;
let heldRings: RealtimeMessage[] = [];
registerSignOutReset(() => {
  heldRings = [];
});

/** Installs the ring presenter, which then gets the ring messages that waited for it; returns a function that removes it again. */
export function setRingPresenter(presenter: RingPresenter | null): () => void {
  ringPresenter = presenter;
  if (presenter && heldRings.length > 0) {
    const held = heldRings;
    heldRings = [];
    for (const message of held) presenter.handle(message);
  }
  return () => {
    if (ringPresenter === presenter) ringPresenter = null;
  };
}

/** An "incoming_ring" or "ring_canceled" of the page socket: to the presenter, or held until there is one. */
export function handleRingMessage(message: RealtimeMessage): void {
  if (ringPresenter) {
    ringPresenter.handle(message);
    return;
  }
  heldRings.push(message);
  if (heldRings.length > HELD_RING_MESSAGES) heldRings.shift();
}

export function setAssistantOwner(owner: AssistantOwner | null): () => void {
  assistant = owner;
  return () => {
    if (assistant === owner) assistant = null;
  };
}

export function currentAssistantOwner(): AssistantOwner | null {
  return assistant;
}
