// Keeps one connected WebSocket alive: a ping every 10 s, and after two
// unanswered pings the socket is closed (4003) so its owner reconnects.
import { logger } from "../log/logger";
import type { ServerClock } from "./serverClock";
import type { RealtimeTimers, TimerHandle } from "./timers";

export const PING_INTERVAL_MS = 10_000;
export const MAX_MISSED_PONGS = 2;
export const STALE_CLOSE_CODE = 4003;
export const STALE_CLOSE_REASON = "reconnecting";

export interface HeartbeatLink {
  isOpen(): boolean;
  write(text: string): void;
  closeStale(): void;
}

const log = logger.child({ module: "WsHeartbeat" });

export class Heartbeat {
  private interval: TimerHandle | null = null;
  private pongPending = false;
  private missed = 0;
  private counter = 0;
  // Send time of the ping being timed for the server clock.
  private timedSentAt: number | null = null;

  constructor(
    private readonly link: HeartbeatLink,
    private readonly timers: RealtimeTimers,
    private readonly clock: ServerClock | null,
  ) {}

  start(): void {
    log.debug("Starting heartbeat");
    this.pongPending = false;
    this.missed = 0;
    this.interval = this.timers.setInterval(() => this.tick(), PING_INTERVAL_MS);
  }

  stop(): void {
    if (this.interval === null) return;
    this.timers.clearInterval(this.interval);
    this.interval = null;
    log.debug("Stopped heartbeat");
  }

  private tick(): void {
    if (!this.link.isOpen()) return;
    if (this.pongPending) {
      this.missed += 1;
      log.warn({ missed: this.missed }, "keep-alive ping unanswered — no pong since last interval");
      if (this.missed >= MAX_MISSED_PONGS) {
        log.warn("too many missed pongs — closing stale socket to force reconnect");
        this.stop();
        this.link.closeStale();
      }
      return;
    }
    this.pongPending = true;
    this.counter += 1;
    this.timedSentAt = this.timers.now();
    this.link.write(JSON.stringify({ type: "ping", id: String(this.counter) }));
  }

  pong(serverTime: string | undefined, id: string | undefined): void {
    if (this.clock && serverTime !== undefined && this.timedSentAt !== null) {
      if (id !== String(this.counter)) {
        log.debug({ id }, "pong is not for the outstanding ping — not timing it");
      } else {
        const serviceMs = Date.parse(serverTime);
        if (Number.isFinite(serviceMs)) {
          this.clock.sample(serviceMs, this.timedSentAt, this.timers.now());
          this.timedSentAt = null;
        }
      }
    }
    this.pongPending = false;
    this.missed = 0;
  }
}
