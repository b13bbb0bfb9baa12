// Keeps the connection banner's memory for the page and re-evaluates on every
// status change, on the browser's online and offline events and on its own
// timer. It listens only while some component shows the banner or the row.
import { browserTimers, type RealtimeTimers } from "../../lib/realtime";
import type { TimerHandle } from "../../lib/realtime/timers";
import { historySyncConnection, syncStatus, type SyncStatusStore } from "../../lib/sync";
import {
  EMPTY_VIEW,
  INITIAL_MEMORY,
  evaluateConnection,
  nextEvaluationAt,
  sameView,
  type ConnectionMemory,
  type ConnectionView,
} from "./evaluateConnection";

export interface ConnectionMonitorDeps {
  status: SyncStatusStore;
  isOnline: () => boolean;
  /** Where the online and offline events come from. */
  events: Pick<Window, "addEventListener" | "removeEventListener"> | null;
  timers: RealtimeTimers;
  reconnect: () => void;
  reload: () => void;
}

export class ConnectionMonitor {
  private memory: ConnectionMemory = INITIAL_MEMORY;
  private view: ConnectionView = EMPTY_VIEW;
  private timer: TimerHandle | null = null;
  private readonly listeners = new Set<() => void>();
  private unsubscribeStatus: (() => void) | null = null;

  constructor(private readonly deps: ConnectionMonitorDeps) {}

  getView = (): ConnectionView => this.view;

  subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    if (this.listeners.size === 1) this.startListening();
    return () => {
      this.listeners.delete(listener);
      if (this.listeners.size === 0) this.stopListening();
    };
  };

  evaluate = (): void => {
    const now = this.deps.timers.now();
    const { memory, view } = evaluateConnection(this.deps.status.get(), this.deps.isOnline(), now, this.memory);
    this.memory = memory;
    this.schedule(now);
    if (sameView(view, this.view)) return;
    this.view = view;
    for (const listener of [...this.listeners]) listener();
  };

  reconnect(): void {
    this.deps.reconnect();
  }

  reload(): void {
    this.deps.reload();
  }

  dismiss(): void {
    this.memory = { ...this.memory, dismissed: true };
    this.evaluate();
  }

  private schedule(now: number): void {
    if (this.timer !== null) this.deps.timers.clearTimeout(this.timer);
    this.timer = null;
    if (this.listeners.size === 0) return;
    const at = nextEvaluationAt(this.memory, now);
    if (at !== null) {
      this.timer = this.deps.timers.setTimeout(() => {
        this.timer = null;
        this.evaluate();
      }, at - now);
    }
  }

  private startListening(): void {
    this.unsubscribeStatus = this.deps.status.subscribe(this.evaluate);
    this.deps.events?.addEventListener("online", this.evaluate);
    this.deps.events?.addEventListener("offline", this.evaluate);
    this.evaluate();
  }

  private stopListening(): void {
    this.unsubscribeStatus?.();
    this.unsubscribeStatus = null;
    this.deps.events?.removeEventListener("online", this.evaluate);
    this.deps.events?.removeEventListener("offline", this.evaluate);
    if (this.timer !== null) this.deps.timers.clearTimeout(this.timer);
    this.timer = null;
  }
}

const hasWindow = typeof window !== "undefined";

/** The page's one monitor; its memory lives as long as the page. */
export const connectionMonitor = new ConnectionMonitor({
  status: syncStatus,
  isOnline: () => (typeof navigator === "undefined" ? true : navigator.onLine !== false),
  events: hasWindow ? window : null,
  timers: browserTimers,
  reconnect: () => historySyncConnection.reconnectNow(),
  reload: () => window.location.reload(),
});
