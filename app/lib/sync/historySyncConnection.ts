// The page's history-sync connection: demand (signed in and wanted), the
// page socket, the one apply chain, retries after apply failures, reopening
// after the socket gives up, and the catch-up passes.
import { flushTelemetry, logger, startTiming, type TimingSpan } from "../log";
import {
  PAGE_SOCKET,
  PAGE_SOCKET_REOPEN_DELAY_MS,
  RealtimeSocket,
  browserTimers,
  type ClientMessage,
  type RealtimeError,
  type RealtimeMessage,
  type RealtimeTimers,
  type WebSocketConstructor,
} from "../realtime";
import type { TimerHandle } from "../realtime/timers";
import { currentUserStore } from "../stores/current-user-store";
import { ChangeApplier } from "./applyChanges";
import { CatchUpPass } from "./catchUpPass";
import { isFinalFrame, type SyncFrame } from "./changes";
import { buildSyncEntities, type SyncEntity } from "./entities";
import { Reconciler } from "./reconcile";
import { routeMessage } from "./routing";
import { readSyncCursor, storeSyncCursor } from "./syncCursor";
import { syncStatus as pageSyncStatus, type SyncStatusStore } from "./syncStatus";
import { currentAssistantOwner } from "./owners";

export type ConnectionState = "stopped" | "syncing" | "backingOff" | "halted";
type ReopenReason = "apply" | "network";

export const MAX_APPLY_RETRIES = 5;
const FIRST_SYNC_DEADLINE_MS = 600_000;

export interface HistorySyncOptions {
  WebSocketImpl?: WebSocketConstructor;
  timers?: RealtimeTimers;
  getWebSocketUrl?: () => string;
  getAuthToken?: () => string | null | undefined;
  status?: SyncStatusStore;
  entities?: () => SyncEntity[];
}

const log = logger.child({ module: "history-sync" });

export class HistorySyncConnection {
  state: ConnectionState = "stopped";
  applyRetries = 0;
  cause = "sign_in";

  private socket: RealtimeSocket | null = null;
  private epoch = 0;
  /**
   * The sync run: raised when sync stops or halts. Work queued in a run that
   * is over writes nothing more, even when a later run is syncing by the time
   * it gets its turn (the database may have been wiped for another user).
   */
  private run = 0;
  private chain: Promise<void> = Promise.resolve();
  private reopenTimer: TimerHandle | null = null;
  private reopenReason: ReopenReason | null = null;
  private pass: CatchUpPass | null = null;
  private firstSync: TimingSpan | null = null;
  private initialCatchUpDone = false;
  private readonly catchUpListeners = new Set<(done: boolean) => void>();
  private signedIn = false;
  private readonly wants = new Set<string>();
  private authFailureHandler: (() => void) | null = null;
  private rateLimitHandler: ((waitMs: number) => void) | null = null;

  private readonly timers: RealtimeTimers;
  private readonly status: SyncStatusStore;
  private readonly applier: ChangeApplier;
  private readonly reconciler: Reconciler;

  constructor(private readonly options: HistorySyncOptions = {}) {
    this.timers = options.timers ?? browserTimers;
    this.status = options.status ?? pageSyncStatus;
    const context = () => ({ userId: currentUserStore.getState().userId });
    this.applier = new ChangeApplier((options.entities ?? buildSyncEntities)(), context);
    this.reconciler = new Reconciler({ now: () => this.timers.now(), send: (m) => this.send(m), applier: this.applier });
  }

  // ---- demand ----

  get wanted(): boolean {
    return this.signedIn && this.wants.size > 0;
  }

  setSignedIn(signedIn: boolean): void {
    this.changeDemand(() => (this.signedIn = signedIn), "sign_in");
  }

  want(reason: string, on: boolean): void {
    if (this.wants.has(reason) === on) return;
    this.changeDemand(() => (on ? this.wants.add(reason) : this.wants.delete(reason)), reason);
    log.info({ reason, on, wants: [...this.wants] }, "history-sync want changed");
  }

  private changeDemand(change: () => unknown, reason: string): void {
    const before = this.wanted;
    change();
    if (!before && this.wanted) this.start(reason);
    else if (before && !this.wanted) this.stop();
  }

  // ---- lifecycle ----

  private start(cause: string): void {
    if (this.socket) return;
    this.cause = cause;
    log.info({ cause, wants: [...this.wants] }, "starting history-sync connection");
    this.cancelReopen();
    this.applyRetries = 0;
    this.open();
  }

  private open(): void {
    this.state = "syncing";
    this.status.set({ phase: "connecting" });
    const epoch = this.epoch;
    const current = () => epoch === this.epoch;
    const socket = new RealtimeSocket({
      ...PAGE_SOCKET,
      traceParent: this.firstSync,
      ...(this.options.getWebSocketUrl ? { getWebSocketUrl: this.options.getWebSocketUrl } : {}),
      ...(this.options.getAuthToken ? { getAuthToken: this.options.getAuthToken } : {}),
      ...(this.options.WebSocketImpl ? { WebSocketImpl: this.options.WebSocketImpl } : {}),
      timers: this.timers,
      onAuthenticated: (userId) => {
        if (!current()) return;
        if (userId) currentUserStore.getState().setUserId(userId);
        this.status.set({ phase: "catchingUp" });
        void this.poll();
      },
      onMessage: (message) => {
        if (current()) this.route(message);
      },
      onError: (error) => {
        if (current()) this.transportError(error);
      },
      onRateLimited: (waitMs) => {
        if (!current()) return;
        log.warn({ waitMs }, "history-sync throttled by server");
        this.rateLimitHandler?.(waitMs);
      },
      onClose: () => {
        if (!current()) return;
        log.info("history-sync ws closed");
        this.status.set({ phase: "connecting" });
        currentAssistantOwner()?.connectionLost();
      },
    });
    this.socket = socket;
    socket.connect().catch((error: unknown) => {
      if (current()) log.warn({ err: error }, "history-sync connect failed");
    });
  }

  private stop(): void {
    this.run += 1;
    this.cancelReopen();
    this.applyRetries = 0;
    this.dropSocket("stopped");
    this.state = "stopped";
    this.status.set({ phase: "stopped" });
    log.info("stopped history-sync connection");
  }

  private dropSocket(reason: string): void {
    // The epoch moves first, so the closing socket's own events are ignored.
    this.epoch += 1;
    const socket = this.socket;
    this.socket = null;
    socket?.close();
    this.pass?.abandon(reason);
    this.pass = null;
    this.reconciler.abandon(reason);
  }

  private reopenAfter(delayMs: number, reason: ReopenReason): void {
    if (this.state === "stopped") return;
    this.cancelReopen();
    this.dropSocket("reopening");
    this.state = "backingOff";
    this.reopenReason = reason;
    this.reopenTimer = this.timers.setTimeout(() => {
      this.reopenTimer = null;
      this.cause = "retry";
      this.open();
    }, delayMs);
    this.status.set(reason === "network" ? { phase: "waiting", retryAt: this.timers.now() + delayMs } : { phase: "connecting" });
  }

  private cancelReopen(): void {
    if (this.reopenTimer !== null) this.timers.clearTimeout(this.reopenTimer);
    this.reopenTimer = null;
  }

  nudge(reason: string): void {
    if (!this.wanted) return;
    if (this.state === "backingOff" && this.reopenReason === "network") {
      log.info({ reason }, "nudged — reopening now");
      this.cancelReopen();
      this.cause = reason;
      this.open();
    } else if (this.state === "syncing" && this.socket?.retryNow()) {
      log.info({ reason }, "nudged — transport reconnecting now");
      this.cause = reason;
    }
  }

  pollNow(): void {
    if (this.socket?.isConnected()) void this.poll();
    else if (this.state === "backingOff" || this.state === "halted") this.start("refresh");
  }

  reconnectNow(): void {
    if (this.state === "syncing" && this.socket && !this.socket.isConnected()) {
      if (this.socket.retryNow()) this.cause = "refresh";
      return;
    }
    this.pollNow();
  }

  // ---- polling and frames ----

  private async poll(): Promise<void> {
    try {
      const socket = this.socket;
      if (!socket?.isConnected()) return;
      const cursor = await readSyncCursor();
      if (this.socket !== socket) return;
      let opened = false;
      if (!this.pass) {
        this.pass = new CatchUpPass(cursor ? "resume" : "initial", this.firstSync, () => this.timers.now());
        opened = true;
      }
      const pass = this.pass;
      log.info({ cursor, cause: this.cause, wants: [...this.wants] }, "polling change feed");
      const sent = this.send({
        type: "history_sync_poll",
        cursor,
        traceparent: pass.span.traceparent(),
        cause: this.cause,
        wants: [...this.wants],
      });
      if (!sent && opened) {
        pass.abandon("poll not sent");
        if (this.pass === pass) this.pass = null;
      }
    } catch (error) {
      log.error({ err: error }, "history-sync poll failed");
    }
  }

  /** Whether work begun now may still write when it gets its turn: its run is current and syncing. */
  private currentRun(): () => boolean {
    const run = this.run;
    return () => run === this.run && this.state === "syncing";
  }

  private route(message: RealtimeMessage): void {
    routeMessage(message, {
      frame: (frame) => this.receiveFrame(frame),
      reconcileDigest: (digest) => {
        const isCurrent = this.currentRun();
        this.enqueue(async () => {
          if (isCurrent()) await this.reconciler.digest(digest as { drifted?: unknown });
        }).catch((error: unknown) => log.error({ err: error }, "reconcile digest handling failed"));
      },
      reconcileResult: (result) => {
        const isCurrent = this.currentRun();
        this.enqueue(async () => {
          if (isCurrent()) await this.reconciler.result(result as { changes?: unknown; done?: unknown }, isCurrent);
        }).catch((error: unknown) => log.error({ err: error }, "reconcile result apply failed"));
      },
    });
  }

  private receiveFrame(frame: SyncFrame): void {
    const isCurrent = this.currentRun();
    if (!this.pass) this.pass = new CatchUpPass("live", null, () => this.timers.now());
    const pass = this.pass;
    pass.countFrame(frame);
    // A final frame ends its pass; the next frame opens a new one.
    if (isFinalFrame(frame)) this.pass = null;
    this.enqueue(() => this.applyFrame(frame, pass, isCurrent)).catch((error: unknown) => {
      log.error({ err: error, cursor: frame.cursor }, "failed to apply sync frame");
      pass.abandon(error instanceof Error ? error.message : String(error), "error");
      this.applyFailed();
    });
  }

  private async applyFrame(frame: SyncFrame, pass: CatchUpPass, isCurrent: () => boolean): Promise<void> {
    if (!isCurrent()) {
      pass.abandon("stopped before apply");
      return;
    }
    const reset = frame.reset === true;
    const changes = Array.isArray(frame.changes) ? frame.changes : [];
    if (pass.tracesFrames) {
      const span = startTiming("sync.frame", {
        attributes: { "sync.changes": changes.length, "sync.reset": reset },
        parent: pass.span,
        deadlineMs: 600_000,
      });
      try {
        await this.applier.apply(changes, { reset, parent: span, isCurrent });
        span.end();
      } catch (error) {
        span.fail("error", error instanceof Error ? error.message : String(error));
        throw error;
      }
    } else {
      await this.applier.apply(changes, { reset, parent: pass.span, isCurrent });
    }
    if (!isCurrent()) {
      pass.abandon("stopped mid-apply");
      return;
    }
    if (frame.done !== true) return;
    if (typeof frame.cursor === "string") {
      await storeSyncCursor(frame.cursor);
      this.send({ type: "history_sync_ack", cursor: frame.cursor });
    }
    this.applyRetries = 0;
    if (isFinalFrame(frame)) this.completePass(pass);
    this.setInitialCatchUpDone(true);
    this.status.set({ phase: "live" });
    // The frame is stored and acknowledged: a failing check must not make it count as failed.
    try {
      await this.reconciler.check();
    } catch (error) {
      log.error({ err: error }, "reconcile check failed");
    }
  }

  private completePass(pass: CatchUpPass): void {
    pass.complete();
    if (pass.firstSync && pass.firstSync === this.firstSync) {
      this.firstSync.end({ "sync.trigger": pass.trigger, "sync.changes": pass.changes });
      this.firstSync = null;
    }
  }

  private applyFailed(): void {
    if (this.state !== "syncing") return;
    if (this.applyRetries >= MAX_APPLY_RETRIES) {
      log.error("exhausted apply retries — halting until next start");
      this.run += 1;
      this.cancelReopen();
      this.applyRetries = 0;
      this.dropSocket("halted");
      this.state = "halted";
      this.status.set({ phase: "halted" });
      this.firstSync?.fail("error", "history sync halted");
      this.firstSync = null;
      void flushTelemetry();
      return;
    }
    const delay = 1_000 * 2 ** this.applyRetries;
    this.applyRetries += 1;
    log.warn({ delay, attempt: this.applyRetries }, "reconnecting after apply failure");
    this.reopenAfter(delay, "apply");
  }

  private transportError(error: RealtimeError): void {
    switch (error.code) {
      case "websocket_auth_failed":
        log.warn("history-sync auth failed — stopping and triggering platform logout");
        this.stop();
        this.firstSync?.fail("error", "auth failed");
        this.firstSync = null;
        this.authFailureHandler?.();
        return;
      case "websocket_reconnect_failed":
        log.warn("transport reconnects exhausted — scheduling reopen");
        this.reopenAfter(PAGE_SOCKET_REOPEN_DELAY_MS, "network");
        return;
      default:
        log.warn({ code: error.code, detail: error.detail }, "history-sync ws error");
    }
  }

  // ---- the apply chain ----

  private enqueue(task: () => Promise<void>): Promise<void> {
    const run = this.chain.then(task);
    this.chain = run.catch(() => undefined);
    return run;
  }

  /** Settles once every frame queued so far has been applied (failures swallowed). */
  whenIdle(): Promise<void> {
    return this.chain;
  }

  /** As whenIdle, but gives up after `timeoutMs`; yields whether the chain went idle in time. */
  whenIdleWithin(timeoutMs: number): Promise<boolean> {
    return new Promise((resolve) => {
      const timer = this.timers.setTimeout(() => resolve(false), timeoutMs);
      void this.chain.then(() => {
        this.timers.clearTimeout(timer);
        resolve(true);
      });
    });
  }

  // ---- initial catch-up and the first-sync trace ----

  getInitialCatchUpDone(): boolean {
    return this.initialCatchUpDone;
  }

  subscribeInitialCatchUp(listener: (done: boolean) => void): () => void {
    this.catchUpListeners.add(listener);
    return () => this.catchUpListeners.delete(listener);
  }

  resetInitialCatchUp(): void {
    this.pass?.abandon("local data wiped");
    this.pass = null;
    this.setInitialCatchUpDone(false);
  }

  private setInitialCatchUpDone(done: boolean): void {
    if (this.initialCatchUpDone === done) return;
    this.initialCatchUpDone = done;
    for (const listener of [...this.catchUpListeners]) listener(done);
  }

  traceFirstSync(): TimingSpan {
    this.firstSync?.fail("aborted", "superseded by a newer login");
    this.firstSync = startTiming("session.first_sync", { deadlineMs: FIRST_SYNC_DEADLINE_MS });
    return this.firstSync;
  }

  setAuthFailureHandler(handler: (() => void) | null): void {
    this.authFailureHandler = handler;
  }

  setRateLimitHandler(handler: ((waitMs: number) => void) | null): void {
    this.rateLimitHandler = handler;
  }

  // ---- sends ----

  private send(message: ClientMessage): boolean {
    const socket = this.socket;
    if (!socket?.isConnected()) {
      log.debug({ type: message.type }, "skip send — history-sync not connected");
      return false;
    }
    try {
      socket.send(message);
      return true;
    } catch (error) {
      log.warn({ err: error, type: message.type }, "history-sync send failed");
      return false;
    }
  }

  sendTyping(conversationId: string, stopped = false): boolean {
    return this.send({ type: "typing", conversation_id: conversationId, stopped });
  }

  /** A first question goes without a thread: the service names one. */
  sendAsk(threadId: string | null, text: string): boolean {
    return this.send({ type: "ask_send", thread_id: threadId, text, time_zone: browserTimeZone() });
  }

  stopAsk(): boolean {
    return this.send({ type: "ask_stop" });
  }
}

function browserTimeZone(): string {
  try {
    return Intl.DateTimeFormat().resolvedOptions().timeZone || "UTC";
  } catch {
    return "UTC";
  }
}

/** The page's one history-sync connection. */
export const historySyncConnection = new HistorySyncConnection();
