// The stand-in's answers to a live call's controls: hold, recording,
// transfer and the group call ("room"). Each control confirms by default;
// a test can make it withhold its reply, refuse (a message typed as the
// control, with `errors`), or for a transfer fail with a reason or stay
// pending. Room actions other than adding people are the host's only: a
// participant who is not the host is refused, whatever the page shows.

const TRANSFER_SETTLE_MS = 300;
const JOIN_AFTER_MS = 300;

export const CONTROL_FRAMES = new Set([
  "start_hold",
  "stop_hold",
  "get_hold_status",
  "start_recording",
  "stop_recording",
  "get_recording_status",
  "initiate_transfer",
  "cancel_transfer",
  "add_participants",
  "mute_participant",
  "hold_participant",
  "remove_participant",
  "conference_recording",
]);

const GROUP_OF = {
  start_hold: "hold",
  stop_hold: "hold",
  get_hold_status: "hold",
  start_recording: "recording",
  stop_recording: "recording",
  get_recording_status: "recording",
  initiate_transfer: "transfer",
  cancel_transfer: "transfer",
  add_participants: "room",
  mute_participant: "room",
  hold_participant: "room",
  remove_participant: "room",
  conference_recording: "room",
};

const MODES = {
  hold: ["confirm", "withhold", "refuse"],
  recording: ["confirm", "withhold", "refuse"],
  transfer: ["confirm", "withhold", "refuse", "fail", "pending"],
  room: ["confirm", "withhold", "refuse"],
};

/** The far party of a call whose number the stand-in was not told (rings). */
export const DEFAULT_PARTY = "+15550001111";

/** Checks a controls body: {hold?, recording?, transfer?, room?, reason?, errors?}. */
export function checkControls(body) {
  for (const [group, modes] of Object.entries(MODES)) {
    if (body[group] !== undefined && !modes.includes(body[group])) return `${group} is one of ${modes.join(", ")}`;
  }
  if (body.transfer === "fail" && typeof body.reason !== "string") return "a failing transfer needs a reason";
  if (body.errors !== undefined && !Array.isArray(body.errors)) return "errors is a list";
  return null;
}

export function newControlState(party) {
  return {
    modes: { hold: "confirm", recording: "confirm", transfer: "confirm", room: "confirm" },
    reason: null,
    errors: null,
    held: false,
    recordingId: null,
    nextRecording: 1,
    roster: [],
    roomRecording: false,
    nextParticipant: 1,
    transfer: null,
    party: party ?? DEFAULT_PARTY,
    log: [],
  };
}

/**
 * Answers one control frame of `call`.
 * @param {{ call: any, frame: any, send: (message: any) => void, later: (fn: () => void, ms: number) => void,
 *           finish: (by: string) => void }} io
 */
export function answerControl({ call, frame, send, later, finish }) {
  const c = call.controls;
  const group = GROUP_OF[frame.type];
  const mode = c.modes[group];
  c.log.push(frame.type);
  if (mode === "withhold") return;
  const refuse = (errors) => send({ type: frame.type, errors: errors ?? c.errors ?? [{ code: "409", title: "Refused", detail: "The stand-in refused this control" }] });
  if (mode === "refuse") return refuse();

  const userId = call.context.session?.userId ?? null;
  const pushRoster = () => send({ type: "conference_roster", runner_id: call.runnerId, participants: c.roster.map((p) => ({ ...p })), recording: c.roomRecording });
  const mine = () => c.roster.find((p) => p.user_id === userId) ?? null;

  switch (frame.type) {
    case "start_hold":
      c.held = true;
      return send({ type: "hold_started" });
    case "stop_hold":
      c.held = false;
      return send({ type: "hold_stopped" });
    case "get_hold_status":
      return send({ type: "hold_status", is_held: c.held });
    case "start_recording":
      c.recordingId = `rec_${c.nextRecording++}`;
      return send({ type: "recording_started", eve_recording_id: c.recordingId });
    case "stop_recording":
      c.recordingId = null;
      return send({ type: "recording_stopped" });
    case "get_recording_status":
      return send({ type: "recording_status", eve_recording_id: c.recordingId });
    case "initiate_transfer": {
      c.transfer = { user_id: frame.user_id, outcome: null };
      send({ type: "transfer_started" });
      if (mode === "pending") return;
      later(() => {
        if (!c.transfer || c.transfer.outcome) return;
        if (mode === "fail") {
          c.transfer.outcome = c.reason;
          send({ type: "transfer_failed", reason: c.reason });
          return;
        }
        c.transfer.outcome = "succeeded";
        send({ type: "transfer_succeeded" });
        finish("transferred");
      }, TRANSFER_SETTLE_MS);
      return;
    }
    case "cancel_transfer":
      if (!c.transfer || c.transfer.outcome) return;
      c.transfer.outcome = "cancelled";
      return send({ type: "transfer_failed", reason: "cancelled" });
    case "add_participants": {
      const me = mine();
      if (me && !me.host) return refuse([{ code: "403", title: "Forbidden", detail: "Only the host can add people" }]);
      const userIds = Array.isArray(frame.user_ids) ? frame.user_ids : [];
      const numbers = Array.isArray(frame.numbers) ? frame.numbers : [];
      const bad = numbers.find((n) => typeof n !== "string" || !/^\+[1-9]\d{6,14}$/.test(n));
      if (bad !== undefined) return refuse([{ code: "400", title: "Bad request", detail: `${bad} is not a number that can be dialled` }]);
      if (c.roster.length === 0) {
        c.roster.push({ id: `p_${c.nextParticipant++}`, user_id: userId, membership: "joined", held: false, muted: false, speaking: false, host: true });
        c.roster.push({ id: `p_${c.nextParticipant++}`, e164: c.party, membership: "joined", held: false, muted: false, speaking: true, host: false });
      }
      const added = [
        ...userIds.map((id) => ({ id: `p_${c.nextParticipant++}`, user_id: id })),
        ...numbers.map((n) => ({ id: `p_${c.nextParticipant++}`, e164: n })),
      ].map((p) => ({ ...p, membership: "pending", held: false, muted: false, speaking: false, host: false }));
      c.roster.push(...added);
      pushRoster();
      later(() => {
        for (const p of added) {
          const still = c.roster.find((r) => r.id === p.id);
          if (still) still.membership = "joined";
        }
        pushRoster();
      }, JOIN_AFTER_MS);
      return;
    }
    default: {
      const me = mine();
      if (c.roster.length === 0) return refuse([{ code: "409", title: "Not a group call", detail: "This call has no room" }]);
      if (!me?.host) return refuse([{ code: "403", title: "Forbidden", detail: "Only the host can change the room" }]);
      if (frame.type === "conference_recording") {
        c.roomRecording = frame.recording === true;
        return pushRoster();
      }
      const target = c.roster.find((p) => p.id === frame.participant_id);
      if (!target) return refuse([{ code: "404", title: "Not found", detail: "No such participant" }]);
      if (frame.type === "mute_participant") target.muted = frame.muted === true;
      else if (frame.type === "hold_participant") target.held = frame.held === true;
      else c.roster = c.roster.filter((p) => p !== target);
      return pushRoster();
    }
  }
}

/** A roster a test sets: it replaces the call's, and is sent for `for_runner` (this call's runner by default). */
export function pushScriptedRoster(call, body, send) {
  const c = call.controls;
  const participants = Array.isArray(body.participants) ? body.participants : [];
  const forRunner = typeof body.for_runner === "string" ? body.for_runner : call.runnerId;
  if (forRunner === call.runnerId) {
    c.roster = participants.map((p) => ({ ...p }));
    c.roomRecording = body.recording === true;
    c.nextParticipant = c.roster.length + 100;
  }
  send({ type: "conference_roster", runner_id: forRunner, participants, recording: body.recording === true });
}

export function describeControls(c) {
  return {
    held: c.held,
    recording_id: c.recordingId,
    roster: c.roster.map((p) => ({ ...p })),
    room_recording: c.roomRecording,
    transfer: c.transfer ? { ...c.transfer } : null,
    received: [...c.log],
  };
}
