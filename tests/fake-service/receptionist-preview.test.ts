// @vitest-environment node
// A receptionist preview at the stand-in over a real socket: it rings,
// connects, is ready at its rate, streams 40 ms tone frames with a streamed
// transcript, clears its playback when the caller speaks, and ends with
// "receptionist_preview_ended" and "call_ended"; scripts change each step.
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import type { SocketLike } from "../../app/lib/realtime/socketTypes";
import { framePeak, toneFrame } from "./receptionist-preview.mjs";
import { startFakeService, type FakeService } from "./server.mjs";
import { WebSocket } from "./ws-client.mjs";

type NodeSocket = SocketLike & { terminate(): void };
let service: FakeService;
const open: NodeSocket[] = [];

beforeEach(async () => {
  service = await startFakeService({ port: 0 });
});
afterEach(async () => {
  for (const ws of open.splice(0)) ws.terminate();
  await service.close();
});

const control = async (path: string, body?: unknown) =>
  (await fetch(`${service.url}/__control/${path}`, { method: body === undefined ? "GET" : "POST", headers: { "Content-Type": "application/json" }, body: body === undefined ? undefined : JSON.stringify(body) })).json();

async function preview(script?: Record<string, unknown>) {
  if (script) await control("calls/script", { preview: script });
  const login = await fetch(`${service.url}/auth/login-with-password`, { method: "POST", headers: { "Content-Type": "application/json" }, body: JSON.stringify({ email: "demo@quillmere.test", password: "demo-password" }) }).then((r) => r.json());
  const ws = new WebSocket(`${service.url.replace("http", "ws")}/ws`) as NodeSocket;
  open.push(ws);
  const messages: Array<Record<string, any>> = [];
  ws.onmessage = (event) => void messages.push(JSON.parse(String(event.data)));
  await new Promise((resolve, reject) => {
    ws.onopen = resolve;
    ws.onerror = reject;
  });
  const until = async (ok: () => boolean, what: string, limitMs = 5_000) => {
    const end = Date.now() + limitMs;
    while (!ok()) {
      if (Date.now() > end) throw new Error(`no ${what}; got ${messages.map((m) => m.type).join(", ")}`);
      await new Promise((r) => setTimeout(r, 20));
    }
  };
  ws.send(JSON.stringify({ type: "authenticate", token: login.data.token }));
  await until(() => messages.some((m) => m.type === "authenticate"), "authenticate");
  ws.send(JSON.stringify({ type: "start_receptionist_preview", phone_number_id: "pn_demo", opening: "no_answer", draft: { prompt: "<p>Hi</p>", voice_id: "voice_ava" }, seq: 1 }));
  await until(() => messages.some((m) => m.type === "call_progress"), "call_progress");
  const types = () => messages.map((m) => m.type);
  return { ws, messages, until, types, runner: messages.find((m) => m.type === "call_progress")!.runner_id as string };
}

describe("receptionist preview at the stand-in", () => {
  it("rings, connects, is ready at 16000 and streams 1280-byte tone frames with a streamed transcript", async () => {
    const p = await preview();
    await p.until(() => p.messages.filter((m) => m.type === "receptionist_preview_transcript").length >= 3, "transcript");
    const order = p.types().filter((t) => ["call_state_changed", "receptionist_preview_ready", "receptionist_preview_audio"].includes(t));
    expect(order.slice(0, 4)).toEqual(["call_state_changed", "call_state_changed", "receptionist_preview_ready", "receptionist_preview_audio"]);
    expect(p.messages.find((m) => m.type === "call_progress")).toMatchObject({ kind: "receptionist_preview" });
    expect(p.messages.find((m) => m.type === "receptionist_preview_ready")).toMatchObject({ sample_rate: 16000 });
    const frame = p.messages.find((m) => m.type === "receptionist_preview_audio")!;
    expect(Buffer.from(frame.audio, "base64").length).toBe(1280);
    expect(framePeak(frame.audio)).toBeGreaterThan(0.2);
    const lines = p.messages.filter((m) => m.type === "receptionist_preview_transcript");
    expect(lines.slice(0, 2).map((l) => [l.turn, l.text, l.complete])).toEqual([["t0", "Hi,", false], ["t0", " thanks", false]]);
    const [record] = (await control("calls/previews")).previews;
    expect(record).toMatchObject({ opening: "no_answer", draft: { prompt: "<p>Hi</p>", voice_id: "voice_ava" }, sample_rate: 16000 });
  });

  it("clears its playback once when the caller starts speaking, counts what it hears, and ends on end_call", async () => {
    const p = await preview();
    await p.until(() => p.types().includes("receptionist_preview_ready"), "ready");
    const quiet = Buffer.alloc(1280).toString("base64");
    for (const audio of [quiet, toneFrame(16000, 300, 0), toneFrame(16000, 300, 1), quiet, "%%%"]) p.ws.send(JSON.stringify({ type: "receptionist_preview_audio", audio }));
    await p.until(() => p.types().includes("receptionist_preview_audio_clear"), "audio_clear");
    p.ws.send(JSON.stringify({ type: "end_call", runner_id: p.runner, seq: 2 }));
    await p.until(() => p.types().includes("call_ended"), "call_ended");
    const [record] = (await control("calls/previews")).previews;
    expect(record).toMatchObject({ received: 5, loud: 2, bad: 1, clears: 1, sizes: [1280], ended: true });
    expect(p.types().filter((t) => t === "receptionist_preview_audio_clear")).toHaveLength(1);
    expect(p.types().indexOf("receptionist_preview_ended")).toBeLessThan(p.types().indexOf("call_ended"));
  });

  it.each([
    ["frames before ready", { readyAfterMs: 300 }, (t: string[]) => t.indexOf("receptionist_preview_audio") < t.indexOf("receptionist_preview_ready")],
    ["ready twice", { readyTwice: true }, (t: string[]) => t.filter((x) => x === "receptionist_preview_ready").length === 2],
    ["an 8000 rate", { sampleRate: 8000 }, (_: string[], m: any[]) => Buffer.from(m.find((x) => x.type === "receptionist_preview_audio").audio, "base64").length === 640],
    ["bad frames first", { badFrames: ["%%%", "AAA="] }, (_: string[], m: any[]) => m.find((x) => x.type === "receptionist_preview_audio").audio === "%%%"],
    ["an end of its own without preview_ended", { endAfterMs: 400, endWithoutPreviewEnded: true }, (t: string[]) => t.includes("call_ended") && !t.includes("receptionist_preview_ended")],
  ])("script: %s", async (_, script, check) => {
    const p = await preview(script);
    await p.until(() => p.types().includes("receptionist_preview_ready") && p.types().includes("receptionist_preview_audio") && (!("endAfterMs" in script) || p.types().includes("call_ended")), "the scripted run", 5_000);
    expect(check(p.types(), p.messages)).toBe(true);
  });

  it("refuses an unknown preview script key", async () => {
    const res = await fetch(`${service.url}/__control/calls/script`, { method: "POST", headers: { "Content-Type": "application/json" }, body: JSON.stringify({ preview: { warp: 1 } }) });
    expect(res.status).toBe(400);
  });
});
