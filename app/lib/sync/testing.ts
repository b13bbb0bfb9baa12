// Shared set-up of the history-sync tests: a connection on fake sockets and
// the test's clock, a status log and the console captured.
import { vi } from "vitest";
import { FakeWebSocket } from "../realtime/fakeWebSocket";
import type { WebSocketConstructor } from "../realtime/socketTypes";
import { manualTimers } from "../realtime/manualTimers";
import { HistorySyncConnection, type HistorySyncOptions } from "./historySyncConnection";
import { createSyncStatus, type SyncStatus } from "./syncStatus";

export function captureConsole(): string[] {
  const lines: string[] = [];
  for (const method of ["debug", "info", "warn", "error"] as const) {
    vi.spyOn(console, method).mockImplementation((...args: unknown[]) => void lines.push(`${method} ${args.map(String).join(" ")}`));
  }
  return lines;
}

/** Lets pending promise chains (database reads, the apply chain) run. */
export async function settle(): Promise<void> {
  for (let i = 0; i < 5; i++) await new Promise((resolve) => setTimeout(resolve, 0));
}

/** Fake sockets whose service side answers every ping, so long waits on the virtual clock keep them up. */
function answeringSockets() {
  const sockets: FakeWebSocket[] = [];
  class AnsweringSocket extends FakeWebSocket {
    constructor(url: string) {
      super(url);
      sockets.push(this);
    }
    override send(data: string): void {
      super.send(data);
      const frame = JSON.parse(data) as { type?: string; id?: string };
      if (frame.type === "ping") this.receive({ type: "pong", id: frame.id });
    }
  }
  const last = (): FakeWebSocket => {
    const socket = sockets[sockets.length - 1];
    if (!socket) throw new Error("no socket was created");
    return socket;
  };
  return { sockets, WebSocketImpl: AnsweringSocket as WebSocketConstructor, last };
}

export function syncHarness(options: Partial<HistorySyncOptions> = {}) {
  const fakes = answeringSockets();
  const status = createSyncStatus();
  const statuses: SyncStatus[] = [];
  const clock = manualTimers();
  status.subscribe((s) => statuses.push(s));
  const connection = new HistorySyncConnection({
    WebSocketImpl: fakes.WebSocketImpl,
    getWebSocketUrl: () => "ws://svc.test/ws",
    getAuthToken: () => "tok",
    status,
    timers: clock,
    ...options,
  });

  /** Opens and authenticates the newest socket, then lets the poll go out. */
  async function connect(userId = "u1"): Promise<FakeWebSocket> {
    const ws = fakes.last();
    ws.open();
    ws.authenticate({ user_id: userId });
    await settle();
    return ws;
  }

  function start() {
    connection.want("foreground", true);
    connection.setSignedIn(true);
  }

  /** Sends a frame from the service and waits until it has been applied. */
  async function frame(ws: FakeWebSocket, fields: Record<string, unknown>) {
    ws.receive({ type: "history_sync_frame", seq: 1, cursor: "c", done: true, has_more: false, reset: false, changes: [], ...fields });
    await connection.whenIdle();
    await settle();
  }

  /** Advances the virtual clock and lets the promises it started run. */
  async function advance(ms: number) {
    clock.advance(ms);
    await settle();
  }

  const sentOf = (ws: FakeWebSocket, type: string) => ws.frames.filter((f) => f.type === type);

  return { ...fakes, clock, status, statuses, connection, connect, start, frame, advance, sentOf };
}
