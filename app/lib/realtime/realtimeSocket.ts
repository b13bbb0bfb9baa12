// One managed connection to the service's "/ws": authenticates, resumes an
// interrupted session without losing messages, numbers what it sends, keeps
// the connection alive, samples the service's clock, notes rate limiting and
// reconnects with back-off.
import { logger, type Logger } from "../log/logger";
import { startTiming, type TimingSpan } from "../log/timing";
import { Heartbeat, STALE_CLOSE_CODE, STALE_CLOSE_REASON } from "./heartbeat";
import {
  SERVER_MESSAGE_TYPES,
  type AuthenticateReply,
  type AuthenticateRequest,
  type ClientMessage,
  type RealtimeMessage,
} from "./messages";
import { OUTBOUND_BUFFER_CAP, OutboundBuffer } from "./outboundBuffer";
import { frameLength, parseFrame } from "./parseFrame";
import { serverClock as pageServerClock, type ServerClock } from "./serverClock";
import { defaultAuthToken, defaultRealtimeUrl } from "./serviceDefaults";
import {
  RealtimeSocketError,
  SOCKET_OPEN,
  type RealtimeError,
  type RealtimeSocketOptions,
  type RealtimeSocketState,
  type SocketLike,
  type WebSocketConstructor,
} from "./socketTypes";
import { browserTimers, type RealtimeTimers, type TimerHandle } from "./timers";

export const AUTH_FAILED_CLOSE_CODE = 4002;
export const RESUME_REJECTED_CLOSE_CODE = 4001;

const RECONNECT_FAILED_DETAIL = "Failed to reconnect after multiple attempts";
const SUMMARISED_TYPES = new Set(["history_sync_frame", "history_sync_reconcile_digest", "history_sync_reconcile_result"]);
// Call signalling carries session descriptions, candidates and TURN
// credentials: only its type and size are logged.
// Logged by type and size only: descriptions, candidates, voice audio and a preview's draft stay out of the logs.
const SIGNALLING_TYPES = new Set(["offer", "answer", "ice_candidate", "call_progress", "receptionist_preview_audio", "start_receptionist_preview"]);
// The assistant's questions and answers hold what the user asked: the same.
const typeOnly = (type: string) => SIGNALLING_TYPES.has(type) || type.startsWith("ask_");

interface Attempt {
  span: TimingSpan;
  stallTimer: TimerHandle;
}

interface PendingConnect {
  promise: Promise<void>;
  resolve: () => void;
  reject: (error: Error) => void;
}

export class RealtimeSocket {
  state: RealtimeSocketState = "disconnected";

  private ws: SocketLike | null = null;
  private reconnectAttempts = 0;
  private reconnectTimer: TimerHandle | null = null;
  private heartbeat: Heartbeat | null = null;
  private resuming = false;
  private attempt: Attempt | null = null;
  private sessionId: string | null = null;
  private lastSeq = 0;
  private clientSeq = 0;
  private readonly outbound = new OutboundBuffer();
  private throttledUntilMs = 0;
  private pending: PendingConnect | null = null;

  private readonly log: Logger;
  private readonly timers: RealtimeTimers;
  private readonly clock: ServerClock | null;
  private readonly WebSocketImpl: WebSocketConstructor;
  private readonly maxReconnectAttempts: number;
  private readonly initialReconnectDelay: number;
  private readonly maxReconnectDelay: number;
  private readonly handshakeTimeoutMs: number;

  constructor(private readonly options: RealtimeSocketOptions) {
    this.log = logger.child({ module: "ws", connection: options.connectionId });
    this.timers = options.timers ?? browserTimers;
    this.clock = options.tracksServerClock ? (options.serverClock ?? pageServerClock) : null;
    this.WebSocketImpl = options.WebSocketImpl ?? (globalThis.WebSocket as unknown as WebSocketConstructor);
    this.maxReconnectAttempts = options.maxReconnectAttempts ?? 5;
    this.initialReconnectDelay = options.initialReconnectDelay ?? 1_000;
    this.maxReconnectDelay = options.maxReconnectDelay ?? 30_000;
    this.handshakeTimeoutMs = options.handshakeTimeoutMs ?? 20_000;
  }

  // ---- owner's interface ----

  connect(): Promise<void> {
    if (this.pending && this.state !== "closed") return this.pending.promise;
    // A live authenticated socket stays as it is rather than being replaced.
    if (this.isConnected()) return Promise.resolve();
    this.pending = this.newPending();
    if (this.state === "closed") this.state = "disconnected";
    this.cancelReconnect();
    this.reconnectAttempts = 0;
    const { promise } = this.pending;
    this.attemptConnect();
    return promise;
  }

  send(message: ClientMessage): void {
    if (!this.isConnected()) throw new Error("WebSocket is not connected");
    const seq = ++this.clientSeq;
    const raw = JSON.stringify({ ...message, seq });
    const dropped = this.outbound.push({ seq, raw });
    if (dropped) {
      // The service may not have this one yet; a resume could not repair it.
      this.log.warn({ cap: OUTBOUND_BUFFER_CAP, droppedSeq: dropped.seq }, "Outbound buffer full, dropping oldest");
    }
    this.log.debug(typeOnly(message.type) ? { type: message.type, seq, bytes: raw.length } : { ...message, seq }, "Sending message");
    this.ws!.send(raw);
  }

  /**
   * Sends a message that is worth nothing once late (live audio frames): it
   * takes no sequence number and stays out of the resume buffer, so a
   * resumed session never replays old speech and the buffer keeps room for
   * the messages that matter.
   */
  sendVolatile(message: ClientMessage): void {
    if (!this.isConnected()) throw new Error("WebSocket is not connected");
    const raw = JSON.stringify(message);
    this.log.debug({ type: message.type, bytes: raw.length }, "Sending message");
    this.ws!.send(raw);
  }

  close(): void {
    this.state = "closed";
    this.endAttempt("aborted", "closed by the app");
    this.stopHeartbeat();
    this.cancelReconnect();
    this.detachSocket();
    // Whoever awaits the connect learns that it will not happen.
    this.settle(new RealtimeSocketError("Socket closed", "websocket_closed"));
    this.clearResumeState();
    this.throttledUntilMs = 0;
    this.options.onClose?.();
  }

  retryNow(): boolean {
    if (this.reconnectTimer === null || this.state === "closed") return false;
    this.cancelReconnect();
    this.attemptConnect();
    return true;
  }

  isConnected(): boolean {
    return this.state === "connected" && this.ws?.readyState === SOCKET_OPEN;
  }

  // ---- one attempt ----

  private attemptConnect(): void {
    if (this.state === "closed") return;
    const resume = this.sessionId !== null;
    const attemptNumber = this.reconnectAttempts + 1;
    let url: string;
    try {
      url = this.options.getWebSocketUrl ? this.options.getWebSocketUrl() : defaultRealtimeUrl();
    } catch (error) {
      this.log.error({ err: error }, "No usable WebSocket URL");
      this.state = "connecting";
      this.connectionFailed("No usable WebSocket URL");
      return;
    }
    this.log.info({ url, resume, attempt: attemptNumber }, "Connecting");

    this.endAttempt("aborted", "superseded by a new attempt");
    // A socket still held from an earlier attempt must not linger open.
    this.detachSocket();
    const span = startTiming("ws.connect", {
      attributes: { "ws.connection": this.options.connectionId, "ws.resume": resume, "ws.attempt": attemptNumber },
      parent: this.options.traceParent ?? null,
    });
    const stallTimer = this.timers.setTimeout(() => this.onStall(), this.handshakeTimeoutMs);
    this.attempt = { span, stallTimer };

    this.state = "connecting";
    let ws: SocketLike;
    try {
      ws = new this.WebSocketImpl(url);
    } catch (error) {
      this.log.error({ err: error }, "Could not create WebSocket");
      this.connectionFailed(error instanceof Error ? error.message : "Could not create WebSocket");
      return;
    }
    this.ws = ws;
    ws.onopen = () => {
      if (this.ws === ws) this.onOpen(ws);
    };
    ws.onmessage = (event) => {
      if (this.ws === ws) this.onFrame(event.data);
    };
    ws.onerror = () => {
      if (this.ws === ws) this.onSocketError();
    };
    ws.onclose = (event) => {
      if (this.ws === ws) this.onSocketClose(event.code, event.reason, event.wasClean);
    };
  }

  private onOpen(ws: SocketLike): void {
    this.log.info("Connection opened");
    const token = this.options.token ?? (this.options.getAuthToken ?? defaultAuthToken)();
    if (!token) {
      this.log.warn("No authentication token available");
      this.detachSocket();
      this.connectionFailed("No authentication token available");
      return;
    }
    const resume = this.sessionId !== null;
    const message: AuthenticateRequest = { type: "authenticate", token };
    if (resume) {
      message.session_id = this.sessionId!;
      message.last_seq = this.lastSeq;
    }
    ws.send(JSON.stringify(message));
    this.resuming = resume;
    this.state = "authenticating";
    this.log.info({ resume }, "Sending authentication");
  }

  private onStall(): void {
    if (!this.attempt) return;
    this.log.warn({ timeoutMs: this.handshakeTimeoutMs }, "Handshake stalled — dropping the attempt");
    this.endAttempt("timeout", "Handshake timed out");
    this.detachSocket();
    this.connectionFailed("Handshake timed out");
  }

  private handleAuthenticate(reply: AuthenticateReply): void {
    if (this.state !== "authenticating") return;
    if (reply.success === true) {
      this.log.info("Authentication successful");
      this.endAttempt("ok");
      const data = reply.data ?? {};
      // A resume answered with another session is a fresh start: the service
      // let the old session go, and whatever it held is gone with it.
      const asked = this.sessionId;
      if (this.resuming && typeof data.session_id === "string" && data.session_id && data.session_id !== asked) {
        this.log.info("Resume answered with a new session");
        this.resuming = false;
        // The old session's numbers and unanswered messages mean nothing to the new one.
        this.clearResumeState();
      }
      if (typeof data.session_id === "string" && data.session_id) {
        this.sessionId = data.session_id;
        this.log.debug("Session id captured for resume");
      }
      this.state = "connected";
      this.reconnectAttempts = 0;
      this.startHeartbeat();
      if (typeof data.last_inbound_seq === "number") this.replayOutbound(data.last_inbound_seq);
      this.safely(() => this.options.onAuthenticated?.(data.user_id, this.resuming));
      this.settle();
      return;
    }
    if (Array.isArray(reply.errors)) {
      const first = reply.errors[0];
      this.log.warn({ error: first }, "Authentication failed");
      if (first) {
        this.options.onError?.({ code: first.code, title: first.title ?? "", detail: first.detail ?? "" });
      }
      this.connectionFailed(first?.detail || "Authentication failed");
      return;
    }
    this.log.warn("Authentication response missing success and errors");
    this.connectionFailed("Malformed authentication response");
  }

  // ---- receiving ----

  private onFrame(data: unknown): void {
    const { message, unreadable } = parseFrame(data);
    if (unreadable) {
      // Only what kind of frame it was and its length: the parser's error
      // quotes the frame's text, which may be anything the server sent.
      this.log.warn({ kind: unreadable, length: frameLength(data) }, "Error parsing message");
      return;
    }
    if (typeof message.seq === "number" && message.seq > this.lastSeq) this.lastSeq = message.seq;

    switch (message.type) {
      case "pong": {
        const { server_time: serverTime, id } = message as { server_time?: unknown; id?: unknown };
        this.heartbeat?.pong(
          typeof serverTime === "string" ? serverTime : undefined,
          typeof id === "string" ? id : undefined,
        );
        return;
      }
      case "rate_limited": {
        const retry = (message as { retry_after_ms?: unknown }).retry_after_ms;
        const waitMs = typeof retry === "number" ? retry : 0;
        const now = this.timers.now();
        const alreadyThrottled = now < this.throttledUntilMs;
        this.throttledUntilMs = now + waitMs;
        this.log.warn({ waitMs }, "server rate limited us; backing off");
        if (!alreadyThrottled) this.options.onRateLimited?.(waitMs);
        return;
      }
    }

    if (!SERVER_MESSAGE_TYPES.has(message.type)) {
      this.log.warn({ type: message.type }, "Unrecognised message type");
    } else if (SUMMARISED_TYPES.has(message.type)) {
      this.log.debug(summarise(message), "Received message");
    } else if (typeOnly(message.type)) {
      this.log.debug({ type: message.type, seq: message.seq, bytes: String(data).length }, "Received message");
    } else {
      this.log.debug({ message }, "Received message");
    }
    this.safely(() => this.options.onMessage?.(message));
    if (message.type === "authenticate") this.handleAuthenticate(message as AuthenticateReply);
  }

  // ---- outbound buffer ----

  private replayOutbound(lastInbound: number): void {
    const lost = this.outbound.lostAfter(lastInbound);
    if (lost) this.log.error(lost, "Outbound messages lost: dropped from a full buffer before the service got them");
    const evicted = this.outbound.evictThrough(lastInbound);
    if (evicted > 0) this.log.debug({ evicted, lastInbound }, "Evicted acked outbound messages");
    const pending = this.outbound.pending;
    if (pending.length === 0) return;
    if (this.ws?.readyState !== SOCKET_OPEN) {
      this.log.warn({ pending: pending.length }, "Cannot replay outbound buffer; socket not open");
      return;
    }
    this.log.info({ count: pending.length, from: pending[0]!.seq }, "Replaying outbound buffer");
    for (const entry of pending) this.ws.send(entry.raw);
  }

  // ---- failures and reconnecting ----

  private onSocketError(): void {
    this.log.warn("Connection error — reconnecting");
    this.options.onError?.({
      code: "websocket_error",
      title: "Connection Error",
      detail: "Failed to connect to calling service",
    });
    this.connectionFailed("WebSocket error");
  }

  private connectionFailed(reason: string): void {
    this.stopHeartbeat();
    this.endAttempt("error", reason);
    if (this.reconnectAttempts < this.maxReconnectAttempts) this.scheduleReconnect();
    else this.giveUp("Connection Failed");
  }

  private scheduleReconnect(): void {
    if (this.state === "closed" || this.reconnectTimer !== null) return;
    this.state = "reconnecting";
    this.reconnectAttempts += 1;
    const delay = Math.min(this.maxReconnectDelay, this.initialReconnectDelay * 2 ** (this.reconnectAttempts - 1));
    this.log.info({ delay, attempt: this.reconnectAttempts }, "Scheduling reconnect");
    this.reconnectTimer = this.timers.setTimeout(() => {
      this.reconnectTimer = null;
      if (this.state !== "closed") this.attemptConnect();
    }, delay);
  }

  private giveUp(title: string): void {
    this.log.warn({ attempts: this.reconnectAttempts }, "Max reconnection attempts reached");
    this.state = "disconnected";
    this.clearResumeState();
    const error: RealtimeError = { code: "websocket_reconnect_failed", title, detail: RECONNECT_FAILED_DETAIL };
    this.settle(new RealtimeSocketError(RECONNECT_FAILED_DETAIL, error.code));
    this.options.onError?.(error);
  }

  private onSocketClose(code: number, reason: string, wasClean: boolean): void {
    // "code" alone is a redacted key (one-time codes), so the close code is named apart.
    this.log.info({ closeCode: code, reason, wasClean }, "Connection closed");
    const wasConnected = this.state === "connected";
    // An error event may already have given up on this socket.
    const alreadyGivenUp = this.state === "disconnected";
    this.endAttempt("error", `closed before auth (${code})`);
    this.ws = null;
    this.stopHeartbeat();

    if (code === AUTH_FAILED_CLOSE_CODE || reason === "auth_failed") {
      this.log.warn("Auth failed by server; aborting reconnects");
      this.clearResumeState();
      this.cancelReconnect();
      this.options.onError?.({
        code: "websocket_auth_failed",
        title: "Authentication Failed",
        detail: "Please log in again to continue.",
      });
      this.state = "closed";
      this.options.onClose?.();
      this.settle(new RealtimeSocketError("Authentication failed", "websocket_auth_failed"));
      return;
    }
    if (code === RESUME_REJECTED_CLOSE_CODE || reason === "resume_rejected") {
      this.log.info("Resume rejected by server; clearing session and retrying fresh");
      this.clearResumeState();
      this.reconnectAttempts = 0;
    }
    if (this.state === "closed") {
      this.options.onClose?.();
      return;
    }
    if (alreadyGivenUp) return;
    if (wasConnected) this.options.onClose?.();
    // Browsers follow a failed socket's error event with its close event; the
    // error already scheduled the next attempt, which the close must not count again.
    if (this.reconnectTimer !== null) return;
    if (this.reconnectAttempts < this.maxReconnectAttempts) this.scheduleReconnect();
    else this.giveUp("Connection Lost");
  }

  // ---- helpers ----

  private startHeartbeat(): void {
    this.stopHeartbeat();
    this.clock?.reset();
    const ws = this.ws;
    this.heartbeat = new Heartbeat(
      {
        isOpen: () => this.ws === ws && ws?.readyState === SOCKET_OPEN,
        write: (text) => ws?.send(text),
        closeStale: () => ws?.close(STALE_CLOSE_CODE, STALE_CLOSE_REASON),
      },
      this.timers,
      this.clock,
    );
    this.heartbeat.start();
  }

  private stopHeartbeat(): void {
    this.heartbeat?.stop();
    this.heartbeat = null;
  }

  private endAttempt(outcome: string, reason?: string): void {
    const attempt = this.attempt;
    if (!attempt) return;
    this.attempt = null;
    this.timers.clearTimeout(attempt.stallTimer);
    if (outcome === "ok") attempt.span.end();
    else attempt.span.fail(outcome, reason);
  }

  private detachSocket(): void {
    const ws = this.ws;
    if (!ws) return;
    this.ws = null;
    ws.onopen = ws.onmessage = ws.onerror = ws.onclose = null;
    try {
      ws.close();
    } catch {
      // already closing or never opened
    }
  }

  private cancelReconnect(): void {
    if (this.reconnectTimer === null) return;
    this.timers.clearTimeout(this.reconnectTimer);
    this.reconnectTimer = null;
  }

  private clearResumeState(): void {
    this.sessionId = null;
    this.lastSeq = 0;
    this.clientSeq = 0;
    this.outbound.clear();
  }

  private newPending(): PendingConnect {
    let resolve!: () => void;
    let reject!: (error: Error) => void;
    const promise = new Promise<void>((res, rej) => {
      resolve = res;
      reject = rej;
    });
    return { promise, resolve, reject };
  }

  // Resolves the pending connect, or rejects it with `error`.
  private settle(error?: Error): void {
    const pending = this.pending;
    if (!pending) return;
    this.pending = null;
    if (error) pending.reject(error);
    else pending.resolve();
  }

  private safely(callback: () => void): void {
    try {
      callback();
    } catch (error) {
      this.log.error({ err: error }, "Realtime callback failed");
    }
  }

  // ---- for tests and diagnostics ----

  get resumeState(): { sessionId: string | null; lastSeq: number; clientSeq: number; outboundSeqs: number[] } {
    return {
      sessionId: this.sessionId,
      lastSeq: this.lastSeq,
      clientSeq: this.clientSeq,
      outboundSeqs: this.outbound.pending.map((entry) => entry.seq),
    };
  }

  get reconnectCount(): number {
    return this.reconnectAttempts;
  }
}

function summarise(message: RealtimeMessage): Record<string, unknown> {
  const { type, seq, cursor, done, has_more: hasMore, reset, changes, drifted } = message as Record<string, unknown>;
  return {
    type,
    seq,
    cursor,
    done,
    has_more: hasMore,
    reset,
    changes: Array.isArray(changes) ? changes.length : undefined,
    drifted: Array.isArray(drifted) ? drifted.length : undefined,
  };
}
