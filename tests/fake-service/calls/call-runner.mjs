// The stand-in's call backends: the service's "/ws" places calls, the call
// node's "/ws" answers and prepares rings; both run a call the same way,
// with a real WebRTC peer at the far end. Tests script how the next call
// goes (refused, redirected, never answered ...) and act on a live one
// (drop its socket, send an error, end it), then read its frames and the
// audio the peer received.

// A loopback TURN entry with credentials, so the pages' handling of them
// is exercised; nothing listens there.
export const TEST_ICE_SERVERS = [
  { urls: "turn:127.0.0.1:3478?transport=udp", username: "turn-user-7f3a", credential: "turn-secret-91bc" },
];

import { answerControl, checkControls, CONTROL_FRAMES, describeControls, newControlState, pushScriptedRoster } from "./call-controls.mjs";
import { createPreviewRunner, PREVIEW_SCRIPT_KEYS } from "../receptionist-preview.mjs";

const CONNECT_AFTER_MS = 200;

const SCRIPT_KEYS = ["refuse", "unavailable", "neverAnswer", "noProgress", "prepareRingFailed", "streamless", "endState", "iceServers", "preview"];

/** Checks a script: {refuse?: {code, reason}, unavailable?: [url], neverAnswer?, noProgress?, prepareRingFailed?, streamless?, endState?, iceServers?}. */
export function checkScript(script) {
  if (!script || typeof script !== "object" || Array.isArray(script)) return "a script is an object";
  for (const key of Object.keys(script)) if (!SCRIPT_KEYS.includes(key)) return `unknown script key ${key}`;
  if (script.refuse !== undefined && (typeof script.refuse !== "object" || typeof script.refuse.code !== "string")) return "refuse needs a code";
  if (script.unavailable !== undefined && !Array.isArray(script.unavailable)) return "unavailable is a list of URLs";
  if (script.preview !== undefined) {
    if (typeof script.preview !== "object" || script.preview === null) return "preview is an object";
    for (const key of Object.keys(script.preview)) if (!PREVIEW_SCRIPT_KEYS.includes(key)) return `unknown preview key ${key}`;
  }
  return null;
}

/**
 * @param {{ ringAnswer: (ringId: string) => { status: string }, endRing: (ringId: string) => void,
 *           dropSession: (endpoint: string, session: any, options: any) => void }} hooks
 */
export function createCallRunner(hooks) {
  let nextRunner = 1;
  /** @type {Array<Record<string, any>>} */
  let scripts = [];
  /** @type {Map<string, any>} */
  const calls = new Map();
  /** @type {Array<{ endpoint: string, type: string, ring_id: string }>} */
  let ringOps = [];

  const iceServersFor = (script) => (script.iceServers !== undefined ? script.iceServers : TEST_ICE_SERVERS);

  function newCall(endpoint, context, fields) {
    const runnerId = `run_${nextRunner++}`;
    const call = {
      runnerId,
      endpoint,
      context,
      script: fields.script,
      kind: fields.kind ?? "pstn",
      ringId: fields.ringId ?? null,
      prepared: fields.prepared === true,
      acquired: fields.prepared !== true,
      state: "new",
      frames: [],
      dtmf: [],
      peer: null,
      iceConnected: false,
      bridged: false,
      endedBy: null,
      timers: new Set(),
      controls: newControlState(fields.party),
    };
    calls.set(runnerId, call);
    return call;
  }

  const send = (call, message) => call.context.send(message);

  function later(call, fn, ms) {
    const handle = setTimeout(() => {
      call.timers.delete(handle);
      fn();
    }, ms);
    call.timers.add(handle);
  }

  const previews = createPreviewRunner({ send: (call, m) => send(call, m), later: (call, fn, ms) => later(call, fn, ms), finish: (call, by) => finish(call, by) });

  function progress(call) {
    send(call, { type: "call_progress", runner_id: call.runnerId, ice_servers: iceServersFor(call.script), kind: call.kind });
  }

  function maybeBridge(call) {
    if (call.bridged || !call.iceConnected || call.state !== "connected" || call.endedBy) return;
    call.bridged = true;
    send(call, { type: "bridged" });
  }

  function connect(call) {
    if (call.endedBy) return;
    const { script } = call;
    if (script.endState) {
      send(call, { type: "call_state_changed", state: script.endState });
      finish(call, "backend");
      return;
    }
    if (script.neverAnswer) return;
    call.state = "connected";
    send(call, { type: "call_state_changed", state: "connected" });
    maybeBridge(call);
  }

  async function onOffer(call, sdp) {
    call.peer?.close();
    call.peer = null;
    // The native WebRTC module is loaded only once a call needs it (it also
    // crashes a Node process that exits by itself, see bench/calls/run.mjs).
    const { createTonePeer } = await import("./tone-peer.mjs");
    if (call.endedBy) return;
    const peer = createTonePeer({
      streamless: call.script.streamless === true,
      onCandidate: (candidate) => {
        if (!call.endedBy) send(call, { type: "ice_candidate", candidate });
      },
      onConnected: () => {
        call.iceConnected = true;
        maybeBridge(call);
      },
    });
    call.peer = peer;
    try {
      const answer = await peer.answer(sdp);
      if (call.endedBy || call.peer !== peer) return;
      send(call, { type: "answer", sdp: answer });
      if (call.acquired && call.state === "new") startRinging(call);
    } catch (error) {
      send(call, { type: "error", errors: [{ code: "bad_offer", detail: String(error?.message ?? error) }] });
    }
  }

  function startRinging(call) {
    if (call.ringId) {
      // An answered ring is connected as soon as its media is set up.
      later(call, () => connect(call), 0);
      return;
    }
    call.state = "ringing";
    send(call, { type: "call_state_changed", state: "ringing" });
    later(call, () => connect(call), CONNECT_AFTER_MS);
  }

  function finish(call, by) {
    if (call.endedBy) return;
    call.endedBy = by;
    call.state = "ended";
    for (const handle of call.timers) clearTimeout(handle);
    call.timers.clear();
    call.peer?.close();
  }

  /** A call request on an endpoint: the script decides how it goes. */
  function request(endpoint, context, fields) {
    const script = scripts.shift() ?? {};
    if (script.refuse) {
      context.send({ type: "call_rejected", code: script.refuse.code, reason: script.refuse.reason ?? "" });
      return undefined;
    }
    if (script.unavailable) {
      context.send({ type: "calling_unavailable", backend_urls: script.unavailable });
      return undefined;
    }
    if (fields.prepared && script.prepareRingFailed) {
      context.send({ type: "prepare_ring_failed", reason: script.prepareRingFailed });
      return undefined;
    }
    const call = newCall(endpoint, context, { ...fields, script });
    if (script.noProgress) return call;
    progress(call);
    // A preview carries its audio on this socket: no offer comes, it runs by itself.
    if (call.kind === "receptionist_preview") previews.begin(call, fields.frame ?? {});
    if (call.ringId && call.acquired) send(call, { type: "ring_acquired", runner_id: call.runnerId });
    return call;
  }

  const byRunner = (id) => (typeof id === "string" ? calls.get(id) : undefined);

  /** Handles a frame of an authenticated socket; true when it was a call or ring frame. */
  function handle(endpoint, frame, context) {
    const note = (call) => call?.frames.push({ ...frame });
    switch (frame.type) {
      case "make_outbound_call":
      case "call_teammate":
      case "start_receptionist_preview":
        note(
          request(endpoint, context, {
            kind: frame.type === "call_teammate" ? "internal" : frame.type === "start_receptionist_preview" ? "receptionist_preview" : "pstn",
            party: typeof frame.to_number === "string" ? frame.to_number : undefined,
            frame,
          }),
        );
        return true;
      case "prepare_ring":
        ringOps.push({ endpoint, type: frame.type, ring_id: frame.ring_id });
        note(request(endpoint, context, { ringId: frame.ring_id, prepared: true }));
        return true;
      case "acquire_ring": {
        ringOps.push({ endpoint, type: frame.type, ring_id: frame.ring_id });
        const preparedCall = [...calls.values()].find(
          (c) => c.prepared && !c.acquired && c.ringId === frame.ring_id && c.context.session === context.session && !c.endedBy,
        );
        if (preparedCall) {
          note(preparedCall);
          preparedCall.acquired = true;
          preparedCall.peer?.resetReceived();
          send(preparedCall, { type: "ring_acquired", runner_id: preparedCall.runnerId });
          startRinging(preparedCall);
          return true;
        }
        note(request(endpoint, context, { ringId: frame.ring_id }));
        return true;
      }
      case "offer": {
        const call = byRunner(frame.runner_id);
        note(call);
        if (call && !call.endedBy) void onOffer(call, String(frame.sdp ?? ""));
        return true;
      }
      case "ice_candidate": {
        const call = byRunner(frame.runner_id);
        note(call);
        if (call?.peer && typeof frame.candidate === "string") void call.peer.addCandidate(frame.candidate);
        return true;
      }
      case "end_call": {
        const call = byRunner(frame.runner_id);
        note(call);
        if (call?.preview) previews.endCall(call);
        if (call) finish(call, "page");
        return true;
      }
      case "receptionist_preview_audio": {
        // The page's microphone frames name no runner: they belong to the socket's live preview.
        const call = [...calls.values()].reverse().find((c) => c.preview && !c.endedBy && c.context.session === context.session);
        previews.frame(call, frame);
        return true;
      }
      case "dtmf": {
        const call = byRunner(frame.runner_id);
        note(call);
        call?.dtmf.push(frame.digit);
        return true;
      }
      case "ack_ring":
      case "reject_ring":
        ringOps.push({ endpoint, type: frame.type, ring_id: frame.ring_id });
        if (frame.type === "reject_ring") {
          for (const call of calls.values()) if (call.ringId === frame.ring_id && !call.acquired) finish(call, "declined");
          hooks.endRing(frame.ring_id);
        }
        return true;
      case "get_ring_status":
        ringOps.push({ endpoint, type: frame.type, ring_id: frame.ring_id });
        context.send({ type: "ring_status", ring_id: frame.ring_id, live: hooks.ringAnswer(frame.ring_id).status !== "ended" });
        return true;
      default: {
        if (!CONTROL_FRAMES.has(frame.type)) return false;
        const call = byRunner(frame.runner_id);
        note(call);
        if (call && !call.endedBy) {
          answerControl({
            call,
            frame,
            send: (message) => send(call, message),
            later: (fn, ms) => later(call, fn, ms),
            finish: (by) => finish(call, by),
          });
        }
        return true;
      }
    }
  }

  const latest = () => [...calls.values()].at(-1);

  /** What a test can do to a live call (the latest when no runner id is given). */
  function act(body) {
    const call = byRunner(body.runner_id) ?? latest();
    if (!call) return "no call";
    switch (body.action) {
      case "drop":
        hooks.dropSession(call.endpoint, call.context.session, { resume: body.resume !== false, refuse: body.refuse === true });
        return null;
      case "error":
        send(call, { type: "error", errors: body.errors ?? [{ code: "runner_crashed", detail: "The call's runner stopped" }], message: body.message });
        return null;
      case "untyped_errors":
        send(call, { errors: body.errors ?? [{ code: "runner_crashed", title: "Call Error", detail: "The call's runner stopped" }] });
        return null;
      case "state":
        send(call, { type: "call_state_changed", state: body.state });
        return null;
      case "end":
        send(call, { type: "call_ended" });
        finish(call, "backend");
        return null;
      case "controls": {
        const problem = checkControls(body);
        if (problem) return problem;
        for (const group of ["hold", "recording", "transfer", "room"]) if (body[group] !== undefined) call.controls.modes[group] = body[group];
        if (body.reason !== undefined) call.controls.reason = body.reason;
        if (body.errors !== undefined) call.controls.errors = body.errors;
        return null;
      }
      case "roster":
        pushScriptedRoster(call, body, (message) => send(call, message));
        return null;
      case "preview_clear":
        if (!call.preview) return "not a preview";
        previews.interrupt(call);
        return null;
      case "cancel_ring":
        send(call, { type: "ring_canceled", ring_id: call.ringId });
        finish(call, "backend");
        return null;
      default:
        return "unknown action";
    }
  }

  function describe(call) {
    return {
      runner_id: call.runnerId,
      endpoint: call.endpoint,
      kind: call.kind,
      ring_id: call.ringId,
      prepared: call.prepared,
      acquired: call.acquired,
      state: call.state,
      ice_connected: call.iceConnected,
      bridged: call.bridged,
      ended_by: call.endedBy,
      frames: call.frames.map((f) => ({ type: f.type, runner_id: f.runner_id, ring_id: f.ring_id, digit: f.digit, candidate: f.candidate })),
      dtmf: call.dtmf,
      audio: call.peer ? { ...call.peer.stats } : null,
      controls: describeControls(call.controls),
    };
  }

  return {
    handle,
    act,
    script(next) {
      scripts.push(next);
    },
    calls: () => [...calls.values()].map(describe),
    previews: () => previews.describe(),
    ringOps: () => ringOps.map((op) => ({ ...op })),
    reset() {
      for (const call of calls.values()) finish(call, "reset");
      calls.clear();
      previews.reset();
      scripts = [];
      ringOps = [];
    },
    close() {
      for (const call of calls.values()) finish(call, "reset");
    },
  };
}
