// What the socket manager needs from a WebSocket, its options and callbacks.
import type { TimingSpan } from "../log/timing";
import type { RealtimeMessage } from "./messages";
import type { ServerClock } from "./serverClock";
import type { RealtimeTimers } from "./timers";

export const SOCKET_OPEN = 1;

export interface SocketLike {
  readonly readyState: number;
  onopen: ((event: unknown) => void) | null;
  onmessage: ((event: { data: unknown }) => void) | null;
  onerror: ((event: unknown) => void) | null;
  onclose: ((event: { code: number; reason: string; wasClean: boolean }) => void) | null;
  send(data: string): void;
  close(code?: number, reason?: string): void;
}

export type WebSocketConstructor = new (url: string) => SocketLike;

export type RealtimeSocketState =
  | "disconnected"
  | "connecting"
  | "authenticating"
  | "connected"
  | "reconnecting"
  | "closed";

export interface RealtimeError {
  code: string;
  title: string;
  detail: string;
}

export class RealtimeSocketError extends Error {
  override readonly name = "RealtimeSocketError";
  constructor(
    message: string,
    readonly code: string,
  ) {
    super(message);
  }
}

export interface RealtimeSocketCallbacks {
  onAuthenticated?: (userId: string | undefined, resumed: boolean) => void;
  onMessage?: (message: RealtimeMessage) => void;
  onError?: (error: RealtimeError) => void;
  onClose?: () => void;
  onRateLimited?: (waitMs: number) => void;
}

export interface RealtimeSocketOptions extends RealtimeSocketCallbacks {
  // The socket's name in logs and timing spans.
  connectionId: string;
  tracksServerClock?: boolean;
  getWebSocketUrl?: () => string;
  getAuthToken?: () => string | null | undefined;
  // Replaces getAuthToken when given.
  token?: string;
  traceParent?: TimingSpan | null;
  maxReconnectAttempts?: number;
  initialReconnectDelay?: number;
  maxReconnectDelay?: number;
  handshakeTimeoutMs?: number;
  WebSocketImpl?: WebSocketConstructor;
  timers?: RealtimeTimers;
  serverClock?: ServerClock;
}
