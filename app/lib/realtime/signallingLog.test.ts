import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { fakeSockets } from "./fakeWebSocket";
import { RealtimeSocket } from "./realtimeSocket";

let lines: string[];
beforeEach(() => {
  lines = [];
  for (const method of ["debug", "info", "warn", "error"] as const) {
    vi.spyOn(console, method).mockImplementation((...args: unknown[]) => void lines.push(args.map((a) => (typeof a === "string" ? a : JSON.stringify(a))).join(" ")));
  }
});
afterEach(() => vi.restoreAllMocks());

describe("RealtimeSocket's debug records of call signalling", () => {
  it("name the type and size of offers, answers, candidates and ICE servers, never their contents", async () => {
    const fakes = fakeSockets();
    const socket = new RealtimeSocket({ connectionId: "call", token: "tok", getWebSocketUrl: () => "ws://node.test/ws", WebSocketImpl: fakes.WebSocketImpl });
    const connected = socket.connect();
    fakes.last().open();
    fakes.last().authenticate();
    await connected;
    socket.send({ type: "offer", sdp: "v=0 a=ice-ufrag:SECRETUFRAG", runner_id: "r1" });
    socket.send({ type: "ice_candidate", candidate: '{"candidate":"candidate:1 1 udp 9 10.0.0.7 5000 typ host"}', runner_id: "r1" });
    fakes.last().receive({ type: "call_progress", runner_id: "r1", ice_servers: [{ urls: "turn:t.test", username: "TURNUSER", credential: "TURNPASS" }] });
    fakes.last().receive({ type: "answer", sdp: "v=0 a=fingerprint:SECRETPRINT" });
    const text = lines.join("\n");
    for (const secret of ["SECRETUFRAG", "10.0.0.7", "TURNUSER", "TURNPASS", "SECRETPRINT"]) expect(text).not.toContain(secret);
    expect(lines.filter((l) => l.includes("Sending message") && l.includes("bytes="))).toHaveLength(2);
    expect(lines.filter((l) => l.includes("Received message") && l.includes("type=answer"))).toHaveLength(1);
    socket.close();
  });

  it("name only the type and size of the assistant's questions and answers", async () => {
    const fakes = fakeSockets();
    const socket = new RealtimeSocket({ connectionId: "history-sync", token: "tok", getWebSocketUrl: () => "ws://svc.test/ws", WebSocketImpl: fakes.WebSocketImpl });
    const connected = socket.connect();
    fakes.last().open();
    fakes.last().authenticate();
    await connected;
    socket.send({ type: "ask_send", thread_id: null, text: "Who is SECRETCALLER?", time_zone: "UTC" });
    fakes.last().receive({ type: "ask_delta", thread_id: "th_1", text: "SECRETANSWER called twice" });
    fakes.last().receive({ type: "ask_started", thread_id: "th_1", title: "SECRETTITLE" });
    const text = lines.join("\n");
    for (const secret of ["SECRETCALLER", "SECRETANSWER", "SECRETTITLE"]) expect(text).not.toContain(secret);
    expect(lines.filter((l) => l.includes("Received message") && l.includes("type=ask_delta"))).toHaveLength(1);
    socket.close();
  });
});
