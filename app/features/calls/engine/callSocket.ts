// The socket that carries one call: it makes one request (place or answer)
// against a deadline, learns the backend's answer (acquired, redirected or
// refused) and then hands every message to the call's handlers.
import { logger } from "../../../lib/log";
import {
  RealtimeSocket,
  browserTimers,
  callSocketPreset,
  type ClientMessage,
  type RealtimeError,
  type RealtimeMessage,
  type RealtimeTimers,
  type WebSocketConstructor,
} from "../../../lib/realtime";
import { CallRejectedError } from "./callErrors";
import type { TokenGetter } from "./types";

export type CallSocketState = "idle" | "asked" | "acquired" | "dead";

/** What an acquired call's handlers hear when its socket comes back on a fresh session. */
export const SESSION_LOST: RealtimeError = { code: "websocket_session_lost", title: "Connection Lost", detail: "The calling service ended the session" };

export interface CallSocketHandlers {
  onMessage(message: RealtimeMessage): void;
  /** The backend holds the call (before its first message is passed on). */
  onAcquired?(socket: CallSocket, runnerId: string): void;
  /** The socket gave up for good, its authentication was refused, or it came back on a fresh session (`SESSION_LOST`). */
  onFatal?(error: RealtimeError): void;
}

export type CallRequestResult =
  | { kind: "acquired"; socket: CallSocket; runnerId: string }
  | { kind: "redirect"; backendUrls: string[] };

export interface CallSocketOptions {
  connectionId: string;
  url?: string;
  getToken: TokenGetter;
  onRateLimited?: (waitMs: number) => void;
  timers?: RealtimeTimers;
  WebSocketImpl?: WebSocketConstructor;
}

interface Outstanding {
  send: () => void;
  handlers: CallSocketHandlers;
  deadline: unknown;
  resolve: (result: CallRequestResult) => void;
  reject: (error: Error) => void;
}

export class CallSocket {
  state: CallSocketState = "idle";
  private readonly socket: RealtimeSocket;
  private readonly log;
  private readonly timers: RealtimeTimers;
  private outstanding: Outstanding | null = null;
  private handlers: CallSocketHandlers | null = null;
  private requestSent = false;

  constructor(private readonly options: CallSocketOptions) {
    this.log = logger.child({ module: "CallSocket", connection: options.connectionId });
    this.timers = options.timers ?? browserTimers;
    this.socket = new RealtimeSocket({
      ...callSocketPreset(options.connectionId),
      connectionId: options.connectionId,
      getWebSocketUrl: options.url ? () => options.url! : undefined,
      getAuthToken: options.getToken,
      timers: options.timers,
      WebSocketImpl: options.WebSocketImpl,
      onAuthenticated: (_user, resumed) => this.onAuthenticated(resumed),
      onMessage: (message) => this.onMessage(message),
      onError: (error) => this.onError(error),
      onRateLimited: (waitMs) => options.onRateLimited?.(waitMs),
    });
    this.socket.connect().catch((error: unknown) => {
      if (this.state !== "dead") this.log.warn({ err: error }, "call socket gave up");
    });
  }

  get connectionId(): string {
    return this.options.connectionId;
  }

  isConnected(): boolean {
    return this.socket.isConnected();
  }

  isUsable(): boolean {
    return this.state === "idle";
  }

  send(message: ClientMessage): void {
    this.socket.send(message);
  }

  /** A live frame: outside the resume buffer (see RealtimeSocket.sendVolatile). */
  sendVolatile(message: ClientMessage): void {
    this.socket.sendVolatile(message);
  }

  /** The one request of this socket: `send` runs once authenticated. */
  request(send: () => void, timeoutMs: number, handlers: CallSocketHandlers): Promise<CallRequestResult> {
    if (this.state !== "idle") return Promise.reject(new Error(`Call socket is ${this.state}`));
    this.state = "asked";
    return new Promise<CallRequestResult>((resolve, reject) => {
      const deadline = this.timers.setTimeout(() => this.die(new Error("Timed out connecting to the call")), timeoutMs);
      this.outstanding = { send, handlers, deadline, resolve, reject };
      if (this.socket.isConnected()) this.runSend();
    });
  }

  /** Hands an acquired call's messages to other handlers. */
  retarget(handlers: CallSocketHandlers): void {
    if (this.state !== "acquired") throw new Error(`Call socket is ${this.state}`);
    this.handlers = handlers;
  }

  close(): void {
    if (this.state !== "dead") this.die(new Error("Call socket closed"));
  }

  // ---- socket events ----

  private onAuthenticated(resumed: boolean): void {
    // A resumed session still holds a request sent before the drop; one
    // asked while the socket was away never reached it.
    if (this.state === "asked" && (!resumed || !this.requestSent)) this.runSend();
    // An acquired call back on a fresh session (the service refused the
    // resume): the backend no longer holds the call, so it is lost for good.
    if (this.state === "acquired" && !resumed) {
      this.log.warn("call socket came back on a fresh session; the call is gone");
      this.handlers?.onFatal?.(SESSION_LOST);
    }
  }

  private runSend(): void {
    const outstanding = this.outstanding;
    if (!outstanding) return;
    this.requestSent = true;
    try {
      outstanding.send();
    } catch (error) {
      this.die(error instanceof Error ? error : new Error(String(error)));
    }
  }

  private onMessage(message: RealtimeMessage): void {
    if (message.type === "authenticate") return;
    if (this.state === "acquired") {
      this.handlers?.onMessage(message);
      return;
    }
    if (this.state !== "asked" || !this.outstanding) return;
    const outstanding = this.outstanding;
    const runnerId = (message as { runner_id?: unknown }).runner_id;
    if (message.type === "call_progress" && typeof runnerId === "string" && runnerId) {
      this.outstanding = null;
      this.timers.clearTimeout(outstanding.deadline);
      this.state = "acquired";
      this.handlers = outstanding.handlers;
      outstanding.resolve({ kind: "acquired", socket: this, runnerId });
      outstanding.handlers.onAcquired?.(this, runnerId);
      this.handlers.onMessage(message);
      return;
    }
    if (message.type === "calling_unavailable") {
      const urls = (message as { backend_urls?: unknown }).backend_urls;
      const backendUrls = Array.isArray(urls) ? urls.filter((u): u is string => typeof u === "string") : [];
      this.log.info({ count: backendUrls.length }, "calling_unavailable");
      this.die(null, { kind: "redirect", backendUrls });
      return;
    }
    if (message.type === "call_rejected") {
      const { reason, code } = message as { reason?: unknown; code?: unknown };
      const reasonText = typeof reason === "string" ? reason : "";
      this.log.info({ refusal: code }, "call_rejected");
      this.die(new CallRejectedError(reasonText || "Call rejected", reasonText, typeof code === "string" ? code : ""));
      return;
    }
    outstanding.handlers.onMessage(message);
  }

  private onError(error: RealtimeError): void {
    if (error.code !== "websocket_reconnect_failed" && error.code !== "websocket_auth_failed") return;
    if (this.state === "acquired") {
      this.handlers?.onFatal?.(error);
      return;
    }
    if (this.state !== "dead") this.die(new Error(error.detail || error.title || "WebSocket error"));
  }

  // Dead for good: the socket closes and an outstanding request settles.
  private die(error: Error | null, redirect?: CallRequestResult): void {
    this.state = "dead";
    const outstanding = this.outstanding;
    this.outstanding = null;
    this.handlers = null;
    this.socket.close();
    if (!outstanding) return;
    this.timers.clearTimeout(outstanding.deadline);
    if (redirect) outstanding.resolve(redirect);
    else outstanding.reject(error ?? new Error("Call socket closed"));
  }
}
