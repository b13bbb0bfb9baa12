import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { fakeSockets } from "../../../lib/realtime/fakeWebSocket";
import { manualTimers, type ManualTimers } from "../../../lib/realtime/manualTimers";
import { captureConsole, flush } from "../testing/fakes";
import { acquireCall } from "./acquireCall";
import { CallRejectedError } from "./callErrors";
import { CallSocket } from "./callSocket";

let timers: ManualTimers;

beforeEach(() => {
  timers = manualTimers();
  captureConsole();
});
afterEach(() => vi.restoreAllMocks());

function socketEnv() {
  const fakes = fakeSockets();
  const open = (url: string) => new CallSocket({ connectionId: "call-1", url, getToken: () => "tok", timers, WebSocketImpl: fakes.WebSocketImpl });
  return { ...fakes, open };
}

const handlers = () => ({ onMessage: vi.fn(), onAcquired: vi.fn(), onFatal: vi.fn() });

describe("CallSocket", () => {
  it("sends its request once authenticated, and becomes acquired on call_progress", async () => {
    const env = socketEnv();
    const socket = env.open("ws://svc.test/ws");
    const h = handlers();
    const result = socket.request(() => socket.send({ type: "acquire_ring", ring_id: "r" }), 10_000, h);
    await expect(socket.request(() => undefined, 1, h)).rejects.toThrow("Call socket is asked");
    env.last().open();
    env.last().authenticate();
    await flush();
    expect(env.last().frames.map((f) => f.type)).toEqual(["authenticate", "acquire_ring"]);
    env.last().receive({ type: "call_progress", runner_id: "r1" });
    await expect(result).resolves.toMatchObject({ kind: "acquired", runnerId: "r1" });
    expect(h.onAcquired).toHaveBeenCalledBefore(h.onMessage);
    expect(socket.state).toBe("acquired");
  });

  it.each([
    [true, 1],
    [false, 2],
  ])("after a reconnect that resumed=%s the request goes out %i time(s)", async (resumes, times) => {
    const env = socketEnv();
    const socket = env.open("ws://svc.test/ws");
    void socket.request(() => socket.send({ type: "acquire_ring", ring_id: "r" }), 10_000, handlers());
    env.last().open();
    env.last().authenticate({ session_id: "s1" });
    await flush();
    env.last().serverClose(1006);
    timers.advance(500);
    const second = env.last();
    second.open();
    if (resumes) second.authenticate({ session_id: "s1" });
    else {
      second.serverClose(4001, "resume_rejected");
      timers.advance(1_000);
      env.last().open();
      env.last().authenticate({ session_id: "s2" });
    }
    await flush();
    const sent = env.sockets.flatMap((s) => s.frames).filter((f) => f.type === "acquire_ring");
    expect(sent).toHaveLength(times);
  });

  // A prepared socket that dropped while the ring rang: the user's Accept
  // asks while it reconnects, and the session it resumes never heard it.
  it.each([true, false])("a request made while it reconnects goes out once the reconnect is in (resumed=%s)", async (resumes) => {
    const env = socketEnv();
    const socket = env.open("ws://svc.test/ws");
    env.last().open();
    env.last().authenticate({ session_id: "s1" });
    await flush();
    env.last().serverClose(1006);
    void socket.request(() => socket.send({ type: "acquire_ring", ring_id: "r" }), 10_000, handlers());
    timers.advance(500);
    env.last().open();
    env.last().authenticate({ session_id: resumes ? "s1" : "s2" });
    await flush();
    const sent = env.sockets.flatMap((s) => s.frames).filter((f) => f.type === "acquire_ring");
    expect(sent).toHaveLength(1);
  });

  it("ends its request as a redirect, a refusal or a time-out", async () => {
    const env = socketEnv();
    const cases = [
      [{ type: "calling_unavailable", backend_urls: ["https://b.test"] }, { kind: "redirect", backendUrls: ["https://b.test"] }],
      [{ type: "calling_unavailable" }, { kind: "redirect", backendUrls: [] }],
    ] as const;
    for (const [message, expected] of cases) {
      const socket = env.open("ws://svc.test/ws");
      const result = socket.request(() => undefined, 10_000, handlers());
      env.last().open();
      env.last().authenticate();
      await flush();
      env.last().receive(message);
      await expect(result).resolves.toEqual(expected);
      expect(socket.state).toBe("dead");
    }
    const refused = env.open("ws://svc.test/ws");
    const refusal = refused.request(() => undefined, 10_000, handlers());
    env.last().open();
    env.last().authenticate();
    await flush();
    env.last().receive({ type: "call_rejected", code: "policy", reason: "Blocked" });
    await expect(refusal).rejects.toEqual(expect.objectContaining({ name: "CallRejectedError", code: "policy", reason: "Blocked" }));

    const slow = env.open("ws://svc.test/ws");
    const late = slow.request(() => undefined, 3_000, handlers());
    timers.advance(3_000);
    await expect(late).rejects.toThrow("Timed out connecting to the call");
  });
});

describe("acquireCall", () => {
  const acquire = (env: ReturnType<typeof socketEnv>, deadlineMs = 15_000, socketUrl?: string) => {
    const result = acquireCall({
      deadlineMs,
      socketUrl,
      request: () => ({ type: "call_teammate", to_user_id: "u" }),
      handlers: handlers(),
      getToken: () => "tok",
      defaultUrl: () => "ws://svc.test/ws",
      openSocket: env.open,
      timers,
    });
    // Settled while the test still plays the backend; the test reads it afterwards.
    result.catch(() => undefined);
    return result;
  };

  async function answerLast(env: ReturnType<typeof socketEnv>, message: Record<string, unknown>) {
    await flush();
    env.last().open();
    env.last().authenticate();
    await flush();
    env.last().receive(message);
    await flush();
  }

  it("tries only backends it has not tried, and the default once", async () => {
    const env = socketEnv();
    const result = acquire(env);
    await answerLast(env, { type: "calling_unavailable", backend_urls: ["http://svc.test", "https://b.test:8443/x"] });
    await answerLast(env, { type: "call_progress", runner_id: "r2" });
    await expect(result).resolves.toMatchObject({ runnerId: "r2" });
    expect(env.sockets.map((s) => s.url)).toEqual(["ws://svc.test/ws", "wss://b.test:8443/ws"]);
  });

  it("skips backends the token may not go to, naming only their scheme", async () => {
    const env = socketEnv();
    const lines = captureConsole();
    const result = acquire(env);
    await answerLast(env, {
      type: "calling_unavailable",
      backend_urls: ["http://10.0.0.7:9000/?sig=abc", "ws://backend.example/ws", "http:// nonsense", "http://127.0.0.1:9001", "https://b.test"],
    });
    await answerLast(env, { type: "call_progress", runner_id: "r2" });
    await expect(result).resolves.toMatchObject({ runnerId: "r2" });
    expect(env.sockets.map((s) => s.url)).toEqual(["ws://svc.test/ws", "ws://127.0.0.1:9001/ws"]);
    const refused = lines.filter((l) => l.includes("call address refused"));
    expect(refused).toHaveLength(3);
    expect(refused.join("\n")).not.toMatch(/10\.0\.0\.7|sig=|backend\.example|nonsense/);
  });

  it.each([
    ["an empty redirect", { type: "calling_unavailable", backend_urls: [] }, "Calling unavailable"],
    ["a refusal", { type: "call_rejected", code: "policy", reason: "No" }, "No"],
  ])("ends on %s", async (_name, message, text) => {
    const env = socketEnv();
    const result = acquire(env);
    await answerLast(env, message);
    await expect(result).rejects.toThrow(text);
  });

  it("keeps a refusal as CallRejectedError", async () => {
    const env = socketEnv();
    const result = acquire(env);
    await answerLast(env, { type: "call_rejected", code: "insufficient_funds", reason: "Top up" });
    await expect(result).rejects.toBeInstanceOf(CallRejectedError);
  });

  it("fails a request still pending at the deadline", async () => {
    const env = socketEnv();
    const result = acquire(env, 15_000, "https://node.test");
    await flush();
    timers.advance(15_000);
    await expect(result).rejects.toThrow("Timed out connecting to the call");
    expect(env.sockets[0]!.url).toBe("wss://node.test/ws");
  });

  it("needs a token", async () => {
    await expect(
      acquireCall({
        deadlineMs: 1,
        request: () => ({ type: "call_teammate", to_user_id: "u" }),
        handlers: handlers(),
        getToken: () => null,
        defaultUrl: () => "ws://svc.test/ws",
        openSocket: socketEnv().open,
        timers,
      }),
    ).rejects.toThrow("No authentication token available");
  });
});
