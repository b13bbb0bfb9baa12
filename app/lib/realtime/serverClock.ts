// The page's estimate of the service's clock, fed by timed pings.
import { logger } from "../log/logger";

export const MAX_SAMPLE_ROUND_TRIP_MS = 5_000;
export const SAMPLE_VALID_MS = 60_000;

const log = logger.child({ module: "ServerClock" });

export class ServerClock {
  private offsetMs: number | null = null;
  private sampledAt: number | null = null;

  constructor(private readonly now: () => number = () => Date.now()) {}

  // Offset = service time + half the round trip − local receive time.
  sample(serviceMs: number, sentAt: number, receivedAt: number): void {
    const roundTrip = receivedAt - sentAt;
    if (roundTrip < 0 || roundTrip > MAX_SAMPLE_ROUND_TRIP_MS) {
      log.debug({ roundTrip }, "discarding clock sample — round trip too slow to trust");
      return;
    }
    this.offsetMs = serviceMs + roundTrip / 2 - receivedAt;
    this.sampledAt = receivedAt;
  }

  serverNow(): number | null {
    if (this.offsetMs === null || this.sampledAt === null) return null;
    const now = this.now();
    if (now - this.sampledAt > SAMPLE_VALID_MS) return null;
    return now + this.offsetMs;
  }

  reset(): void {
    this.offsetMs = null;
    this.sampledAt = null;
  }
}

export const serverClock = new ServerClock();

export function serverNow(): number | null {
  return serverClock.serverNow();
}

export function resetServerClock(): void {
  serverClock.reset();
}
