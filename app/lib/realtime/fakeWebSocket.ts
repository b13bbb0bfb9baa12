// An in-memory WebSocket for tests: the test plays the service's side.
import type { SocketLike, WebSocketConstructor } from "./socketTypes";

export class FakeWebSocket implements SocketLike {
  readyState = 0;
  onopen: SocketLike["onopen"] = null;
  onmessage: SocketLike["onmessage"] = null;
  onerror: SocketLike["onerror"] = null;
  onclose: SocketLike["onclose"] = null;
  readonly sent: string[] = [];
  closedWith: { code?: number; reason?: string } | null = null;

  constructor(readonly url: string) {}

  get frames(): Array<Record<string, unknown>> {
    return this.sent.map((text) => JSON.parse(text) as Record<string, unknown>);
  }

  send(data: string): void {
    if (this.readyState !== 1) throw new Error("InvalidStateError");
    this.sent.push(data);
  }

  // A close asked for by the page completes asynchronously, as in browsers.
  close(code?: number, reason?: string): void {
    if (this.closedWith || this.readyState === 3) return;
    this.closedWith = { code, reason };
    this.readyState = 2;
    queueMicrotask(() => this.finishClose(code ?? 1005, reason ?? ""));
  }

  // ---- the service's side ----

  open(): void {
    this.readyState = 1;
    this.onopen?.({});
  }

  receive(message: unknown): void {
    this.onmessage?.({ data: typeof message === "string" ? message : JSON.stringify(message) });
  }

  authenticate(data: Record<string, unknown> = {}): void {
    this.receive({ type: "authenticate", success: true, data: { session_id: "s1", user_id: "u1", ...data } });
  }

  serverClose(code: number, reason = ""): void {
    this.finishClose(code, reason);
  }

  fail(): void {
    this.onerror?.({});
    this.finishClose(1006, "");
  }

  private finishClose(code: number, reason: string): void {
    if (this.readyState === 3) return;
    this.readyState = 3;
    this.onclose?.({ code, reason, wasClean: code !== 1006 });
  }
}

export function fakeSockets() {
  const sockets: FakeWebSocket[] = [];
  const WebSocketImpl: WebSocketConstructor = class extends FakeWebSocket {
    constructor(url: string) {
      super(url);
      sockets.push(this);
    }
  };
  return {
    sockets,
    WebSocketImpl,
    last: (): FakeWebSocket => {
      const socket = sockets[sockets.length - 1];
      if (!socket) throw new Error("no socket was created");
      return socket;
    },
  };
}
