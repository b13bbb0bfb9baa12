// @vitest-environment node
// A live call's controls at the stand-in over a real socket: confirmed,
// withheld, refused and failed replies, rosters, and room actions that only
// the host may take.
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import type { SocketLike } from "../../app/lib/realtime/socketTypes";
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

async function control(path: string, body?: unknown) {
  const res = await fetch(`${service.url}/__control/${path}`, {
    method: body === undefined ? "GET" : "POST",
    headers: { "Content-Type": "application/json" },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  return { status: res.status, body: (await res.json()) as Record<string, any> };
}

/** A signed-in socket on the service with an outbound call placed; `next` waits for a message type. */
async function liveCall() {
  const login = await fetch(`${service.url}/auth/login-with-password`, {
    method: "POST",
    headers: { "Content-Type": "application/json" },
    body: JSON.stringify({ email: "demo@quillmere.test", password: "demo-password" }),
  }).then((r) => r.json() as Promise<{ data: { token: string } }>);
  const ws = new WebSocket(`${service.url.replace("http", "ws")}/ws`) as NodeSocket;
  open.push(ws);
  const messages: Array<Record<string, any>> = [];
  ws.onmessage = (event) => void messages.push(JSON.parse(String(event.data)));
  await new Promise((resolve, reject) => {
    ws.onopen = resolve;
    ws.onerror = reject;
  });
  let seen = 0;
  let seq = 0;
  const send = (message: Record<string, unknown>) => ws.send(JSON.stringify({ ...message, seq: ++seq }));
  const next = async (type: string, limitMs = 3_000) => {
    const until = Date.now() + limitMs;
    for (;;) {
      const index = messages.findIndex((m, i) => i >= seen && m.type === type);
      if (index >= 0) {
        seen = index + 1;
        return messages[index]!;
      }
      if (Date.now() > until) throw new Error(`no ${type}; got ${messages.slice(seen).map((m) => m.type).join(", ")}`);
      await new Promise((r) => setTimeout(r, 20));
    }
  };
  /** Nothing of `type` arrives within `ms`. */
  const quiet = async (type: string, ms = 400) => {
    await new Promise((r) => setTimeout(r, ms));
    return messages.slice(seen).every((m) => m.type !== type);
  };
  ws.send(JSON.stringify({ type: "authenticate", token: login.data.token }));
  await next("authenticate");
  send({ type: "make_outbound_call", to_number: "+15551234567", from_number: "+15550100100", ringback: "server" });
  const runner = (await next("call_progress")).runner_id as string;
  const ctl = (body: Record<string, unknown>) => send({ runner_id: runner, ...body });
  return { runner, send: ctl, next, quiet, messages };
}

const standIn = async () => (await control("calls")).body.calls.at(-1);

describe("hold and recording", () => {
  it("confirms each change and answers status requests with what it holds", async () => {
    const call = await liveCall();
    call.send({ type: "get_hold_status" });
    expect(await call.next("hold_status")).toMatchObject({ is_held: false });
    call.send({ type: "start_hold" });
    await call.next("hold_started");
    call.send({ type: "get_hold_status" });
    expect(await call.next("hold_status")).toMatchObject({ is_held: true });
    call.send({ type: "start_recording" });
    const started = await call.next("recording_started");
    call.send({ type: "get_recording_status" });
    expect((await call.next("recording_status")).eve_recording_id).toBe(started.eve_recording_id);
    call.send({ type: "stop_recording" });
    await call.next("recording_stopped");
    expect((await standIn()).controls).toMatchObject({ held: true, recording_id: null });
  });

  it.each(["hold", "recording"])("withholds or refuses %s when told to", async (group) => {
    const call = await liveCall();
    const start = group === "hold" ? "start_hold" : "start_recording";
    const confirmation = group === "hold" ? "hold_started" : "recording_started";
    expect((await control("calls/act", { action: "controls", [group]: "withhold" })).status).toBe(200);
    call.send({ type: start });
    expect(await call.quiet(confirmation)).toBe(true);
    await control("calls/act", { action: "controls", [group]: "refuse", errors: [{ code: "409", detail: "Not now" }] });
    call.send({ type: start });
    expect(await call.next(start)).toMatchObject({ errors: [{ code: "409", detail: "Not now" }] });
    expect((await standIn()).controls.received).toEqual([start, start]);
  });

  it("rejects a controls body it cannot follow", async () => {
    await liveCall();
    for (const body of [{ hold: "maybe" }, { transfer: "fail" }, { errors: "no" }]) {
      expect((await control("calls/act", { action: "controls", ...body })).status).toBe(400);
    }
  });
});

describe("transfer", () => {
  it("starts, then succeeds and ends the call as transferred", async () => {
    const call = await liveCall();
    call.send({ type: "initiate_transfer", user_id: "usr_sam" });
    await call.next("transfer_started");
    await call.next("transfer_succeeded");
    expect(await standIn()).toMatchObject({ ended_by: "transferred", controls: { transfer: { user_id: "usr_sam", outcome: "succeeded" } } });
  });

  it.each([
    [{ transfer: "fail", reason: "target_declined" }, "transfer_failed", { reason: "target_declined" }],
    [{ transfer: "refuse" }, "initiate_transfer", { errors: [{ code: "409" }] }],
  ])("with %j answers %s", async (script, type, fields) => {
    const call = await liveCall();
    await control("calls/act", { action: "controls", ...script });
    call.send({ type: "initiate_transfer", user_id: "usr_sam" });
    expect(await call.next(type)).toMatchObject(fields);
    expect((await standIn()).ended_by).toBeNull();
  });

  it("a pending transfer that is cancelled fails as cancelled", async () => {
    const call = await liveCall();
    await control("calls/act", { action: "controls", transfer: "pending" });
    call.send({ type: "initiate_transfer", user_id: "usr_sam" });
    await call.next("transfer_started");
    expect(await call.quiet("transfer_succeeded")).toBe(true);
    call.send({ type: "cancel_transfer" });
    expect(await call.next("transfer_failed")).toMatchObject({ reason: "cancelled" });
  });
});

describe("the room", () => {
  it("adding people makes a room hosted by the user, whose rosters follow each change", async () => {
    const call = await liveCall();
    call.send({ type: "add_participants", user_ids: ["usr_sam"], numbers: ["+15550100201"], from_e164: "+15550100100" });
    const first = await call.next("conference_roster");
    expect(first.runner_id).toBe(call.runner);
    expect(first.participants.map((p: any) => [p.user_id ?? p.e164, p.membership, p.host])).toEqual([
      ["usr_demo", "joined", true],
      ["+15551234567", "joined", false],
      ["usr_sam", "pending", false],
      ["+15550100201", "pending", false],
    ]);
    const joined = await call.next("conference_roster");
    expect(joined.participants.every((p: any) => p.membership === "joined")).toBe(true);
    const sam = joined.participants[2].id;
    call.send({ type: "mute_participant", participant_id: sam, muted: true });
    expect((await call.next("conference_roster")).participants[2].muted).toBe(true);
    call.send({ type: "conference_recording", recording: true });
    expect((await call.next("conference_roster")).recording).toBe(true);
    call.send({ type: "remove_participant", participant_id: sam });
    expect((await call.next("conference_roster")).participants).toHaveLength(3);
  });

  it("refuses an add with a number that cannot be dialled as a 400 with a detail", async () => {
    const call = await liveCall();
    call.send({ type: "add_participants", user_ids: [], numbers: ["12"], from_e164: "+15550100100" });
    expect((await call.next("add_participants")).errors[0]).toMatchObject({ code: "400", detail: "12 is not a number that can be dialled" });
  });

  it.each([
    ["mute_participant", { participant_id: "p_2", muted: true }],
    ["hold_participant", { participant_id: "p_2", held: true }],
    ["remove_participant", { participant_id: "p_2" }],
    ["conference_recording", { recording: true }],
    ["add_participants", { user_ids: ["usr_sam"], numbers: [], from_e164: "+15550100100" }],
  ])("refuses %s from a participant who is not the host", async (type, fields) => {
    const call = await liveCall();
    const participants = [
      { id: "p_1", user_id: "usr_host", membership: "joined", host: true },
      { id: "p_2", e164: "+15550100201", membership: "joined", host: false },
      { id: "p_3", user_id: "usr_demo", membership: "joined", host: false },
    ];
    await control("calls/act", { action: "roster", participants });
    await call.next("conference_roster");
    call.send({ type, ...fields });
    expect((await call.next(type)).errors[0].code).toBe("403");
    expect((await standIn()).controls.roster).toEqual(participants);
  });

  it("sends a scripted roster for another runner without taking it as this call's", async () => {
    const call = await liveCall();
    await control("calls/act", { action: "roster", for_runner: "run_other", participants: [{ id: "p_9", e164: "+15550000009", membership: "joined" }] });
    expect((await call.next("conference_roster")).runner_id).toBe("run_other");
    expect((await standIn()).controls.roster).toEqual([]);
  });
});
