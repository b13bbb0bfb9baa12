// A call whose audio fails in the shell ends the way a browser call ends when
// its connection breaks: failed, with an error the call window shows, and
// the shell's leg closed. Failures the shell gets over never reach the call.
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { fakeSockets } from "../../../lib/realtime/fakeWebSocket";
import { manualTimers, type ManualTimers } from "../../../lib/realtime/manualTimers";
import { createCallingClient } from "../engine/callEngine";
import type { CallPlatform } from "../engine/types";
import { callStateDisplay } from "../engine/useCall";
import { createPeerConnectionLeg } from "../leg/peerConnection";
import { asStream, captureConsole, FakePeerConnection, FakeStream, FakeTrack, fakePlatform, flush } from "../testing/fakes";
import { fakeBridge } from "../testing/fakeShellBridge";
import { createShellCallLeg } from "./shellCallLeg";

let timers: ManualTimers;

beforeEach(() => {
  timers = manualTimers();
  captureConsole();
});
afterEach(() => vi.restoreAllMocks());

function engine(createCallLeg: CallPlatform["createCallLeg"]) {
  const sockets = fakeSockets();
  const env = fakePlatform({ createCallLeg });
  const client = createCallingClient({
    platform: env.platform,
    getToken: () => "tok",
    timers,
    WebSocketImpl: sockets.WebSocketImpl,
    serverNow: () => null,
    defaultSocketUrl: () => "ws://svc.test/ws",
    fetch: vi.fn(async () => new Response("{}", { status: 500 })) as unknown as typeof fetch,
  });
  return { client, sockets };
}

/** A placed call, connected, whose leg is given by `createCallLeg`; `offer` plays the leg's side of the offer. */
async function connectedCall(createCallLeg: CallPlatform["createCallLeg"], offer: () => void) {
  const { client, sockets } = engine(createCallLeg);
  client.store.conn.to = { e164Number: "+15550001111" };
  client.store.conn.from = { e164Number: "+15550002222" };
  const done = client.controller.startOutbound();
  await flush();
  const ws = sockets.last();
  ws.open();
  ws.authenticate();
  await flush();
  ws.receive({ type: "call_progress", runner_id: "r1", ice_servers: [], kind: "pstn" });
  await flush();
  offer();
  await done;
  await flush();
  ws.receive({ type: "call_state_changed", state: "connected" });
  expect(client.store.get().callState).toBe("connected");
  return client;
}

// What the call window shows of a call's end.
const outcome = (client: Awaited<ReturnType<typeof connectedCall>>) => {
  const s = client.store.get();
  return { state: s.callState, display: callStateDisplay(s), title: s.error?.title, detail: s.error?.detail };
};

async function shellCall() {
  const fake = fakeBridge({ call_leg_open: () => ({ legId: "leg-1" }) });
  const client = await connectedCall(
    (handlers, callId) => createShellCallLeg(handlers, callId, fake.bridge),
    () => fake.leg({ event: "offer", sdp: "v=0 offer" }),
  );
  return { fake, client };
}

describe("a call whose audio fails", () => {
  it("in the shell ends as a browser call whose connection breaks", async () => {
    const pcs: FakePeerConnection[] = [];
    const browser = await connectedCall(
      (handlers, callId) =>
        createPeerConnectionLeg(handlers, callId, {
          createConnection: (servers) => {
            const pc = new FakePeerConnection(servers);
            pcs.push(pc);
            return pc as unknown as RTCPeerConnection;
          },
          createIceCandidate: (init) => init,
          createSessionDescription: (type, sdp) => ({ type, sdp }),
          getUserMedia: async () => asStream(new FakeStream()),
          streamOfTrack: (track) => asStream(new FakeStream([track as unknown as FakeTrack])),
          timers,
        }),
      () => undefined,
    );
    pcs[0]!.connectionState = "failed";
    pcs[0]!.onconnectionstatechange?.({});
    const broken = outcome(browser);
    expect(broken).toEqual({ state: "error", display: "Error", title: "Call Error", detail: "Call connection lost" });

    const { fake, client } = await shellCall();
    fake.leg({ event: "error", code: "media_failed", detail: "The call's audio could not be played" });
    expect(outcome(client)).toEqual({ ...broken, detail: "The call's audio could not be played" });
    expect(client.store.get().error?.code).toBe("media_failed");
    await flush();
    expect(fake.commands()).toContain("call_leg_close");
  });

  it.each([
    ["the shell's own words", "The call's media failed", "The call's media failed"],
    ["no words", "", "The call's audio failed"],
  ])("in the shell shows the failure in %s", async (_, detail, shown) => {
    const { fake, client } = await shellCall();
    fake.leg({ event: "error", code: "media_failed", detail });
    expect(outcome(client)).toMatchObject({ state: "error", title: "Call Error", detail: shown });
  });

  it("after the call has ended changes nothing", async () => {
    const { fake, client } = await shellCall();
    client.controller.endCall();
    await flush();
    const ended = outcome(client);
    fake.leg({ event: "error", code: "media_failed", detail: "The call's media failed" });
    expect(outcome(client)).toEqual(ended);
  });

  it("only stalled for a moment keeps the call", async () => {
    const { fake, client } = await shellCall();
    fake.leg({ event: "remote-audio", playing: true });
    fake.leg({ event: "remote-audio", playing: false });
    fake.leg({ event: "remote-audio", playing: true });
    expect(outcome(client).state).toBe("connected");
  });
});
