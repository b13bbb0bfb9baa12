// The four kinds of socket the pages open, as option presets.
import type { RealtimeSocketOptions } from "./socketTypes";

type Preset = Pick<
  RealtimeSocketOptions,
  "connectionId" | "tracksServerClock" | "maxReconnectAttempts" | "initialReconnectDelay" | "maxReconnectDelay" | "handshakeTimeoutMs"
>;

// The page's long-lived socket (history sync, presence, typing, the
// assistant and rings). Its owner reopens it 30 s after the attempts run out.
export const PAGE_SOCKET: Preset = {
  connectionId: "history-sync",
  tracksServerClock: true,
  maxReconnectAttempts: 5,
  initialReconnectDelay: 1_000,
  maxReconnectDelay: 30_000,
  handshakeTimeoutMs: 20_000,
};
export const PAGE_SOCKET_REOPEN_DELAY_MS = 30_000;

// One short-lived socket per call; its connection id is the call's id.
export function callSocketPreset(callId: string): Preset {
  return {
    connectionId: callId,
    tracksServerClock: false,
    maxReconnectAttempts: 12,
    initialReconnectDelay: 500,
    maxReconnectDelay: 2_000,
    handshakeTimeoutMs: 5_000,
  };
}

// One-shot sockets to a ring's call node: no reconnects.
export const RING_CONTROL_SOCKET: Preset = {
  connectionId: "ring-control",
  tracksServerClock: false,
  maxReconnectAttempts: 0,
  handshakeTimeoutMs: 20_000,
};
export const RING_CONTROL_CLOSE_AFTER_MS = 1_500;
export const RING_CONTROL_TRIES = 3;
export const RING_CONTROL_TRY_GAP_MS = 500;

export const RING_STATUS_SOCKET: Preset = {
  connectionId: "ring-status",
  tracksServerClock: false,
  maxReconnectAttempts: 0,
  handshakeTimeoutMs: 20_000,
};
export const RING_STATUS_ANSWER_WAIT_MS = 2_000;
