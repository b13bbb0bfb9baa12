import { describe, expect, it } from "vitest";
import type { RealtimeMessage } from "../../../lib/realtime";
import { actionGroup, isDimmed, labelTone, participantLabel, participantStatus, roomSubject, statusLabel, type MemberName } from "./participants";
import { addRefusalText, EMPTY_ROOM, roomActions, roomReducer, type Participant } from "./room";
import { fakeWs } from "./testWs";

const msg = (m: Record<string, unknown> & { type: string }) => m as RealtimeMessage;
const me: Participant = { id: "p_me", user_id: "usr_demo", membership: "joined", host: true };
const caller: Participant = { id: "p_1", e164: "+15550001111", membership: "joined" };

describe("the room's state", () => {
  it("takes a roster of this call's runner and ignores another runner's", () => {
    const roster = msg({ type: "conference_roster", runner_id: "run_1", participants: [me, caller], recording: true });
    const next = roomReducer(EMPTY_ROOM, roster, "run_1");
    expect(next).toEqual({ roster: [me, caller], recording: true, lastRefusal: null });
    expect(roomReducer(next!, msg({ type: "conference_roster", runner_id: "run_2", participants: [], recording: false }), "run_1")).toBeNull();
    expect(roomReducer(EMPTY_ROOM, roster, null)).toBeNull();
  });

  it.each([
    [{ type: "call_ended" }],
    [{ type: "call_state_changed", state: "ended" }],
  ])("empties on %j", (ending) => {
    const state = { roster: [me], recording: true, lastRefusal: { control: "mute_participant" as const, errors: [{ code: "403" }] } };
    expect(roomReducer(state, msg(ending), "run_1")).toEqual(EMPTY_ROOM);
  });

  it.each(["add_participants", "mute_participant", "hold_participant", "remove_participant", "conference_recording"])(
    "records a refused %s with its errors",
    (control) => {
      const errors = [{ code: "403", detail: "Only the host can do that" }];
      expect(roomReducer(EMPTY_ROOM, msg({ type: control, errors }), "run_1")?.lastRefusal).toEqual({ control, errors });
      expect(roomReducer(EMPTY_ROOM, msg({ type: control, errors: [] }), "run_1")).toBeNull();
    },
  );

  it.each([
    [[{ code: "400", detail: "That number can't be dialled" }], false, "That number can't be dialled"],
    [[{ code: "400" }], false, "Couldn't start a group call"],
    [[{ code: "400" }], true, "Couldn't add them to the call"],
    [[{ code: "403", detail: "Only the host" }], true, "Couldn't add them to the call"],
  ])("a refused add with %j (room: %s) shows %s", (errors, isRoom, text) => {
    expect(addRefusalText(errors, isRoom)).toBe(text);
  });
});

describe("the room's actions", () => {
  it("sends each with the runner id, and nothing for an empty add", () => {
    const t = fakeWs();
    const actions = roomActions(t.ws);
    actions.addParticipants({ userIds: [], numbers: [] }, "+15550100100");
    actions.addParticipants({ userIds: ["usr_sam"], numbers: ["+15550100201"] }, "+15550100100");
    actions.holdParticipant("p_1", true);
    actions.removeParticipant("p_1");
    actions.setRecording(true);
    expect(t.sent).toEqual([
      { type: "add_participants", runner_id: "run_1", user_ids: ["usr_sam"], numbers: ["+15550100201"], from_e164: "+15550100100" },
      { type: "hold_participant", runner_id: "run_1", participant_id: "p_1", held: true },
      { type: "remove_participant", runner_id: "run_1", participant_id: "p_1" },
      { type: "conference_recording", runner_id: "run_1", recording: true },
    ]);
  });

  it("mutes everyone joined except the user's own participant", () => {
    const t = fakeWs();
    const roster: Participant[] = [
      me,
      caller,
      { id: "p_2", user_id: "usr_sam", membership: "joined", muted: true },
      { id: "p_3", e164: "+15550000003", membership: "pending" },
      { id: "p_4", e164: "+15550000004", membership: "failed" },
    ];
    roomActions(t.ws).muteEveryone(roster, "p_me");
    expect(t.sent).toEqual([
      { type: "mute_participant", runner_id: "run_1", participant_id: "p_1", muted: true },
      { type: "mute_participant", runner_id: "run_1", participant_id: "p_2", muted: true },
    ]);
  });

  it("sends nothing without a runner id", () => {
    const t = fakeWs(null);
    roomActions(t.ws).muteParticipant("p_1", true);
    expect(t.sent).toEqual([]);
  });
});

describe("a participant row", () => {
  it.each<[Partial<Participant>, string, string | null, string, boolean, string]>([
    [{ membership: "failed", failure: "declined" }, "failed", "Declined", "danger", true, "failed"],
    [{ membership: "failed" }, "failed", "No answer", "danger", true, "failed"],
    [{ membership: "failed", failure: "unreachable", held: true }, "failed", "Couldn't reach", "danger", true, "failed"],
    [{ membership: "pending", muted: true }, "ringing", "Ringing", "muted", true, "ringing"],
    [{ membership: "joined", held: true, muted: true }, "held", "On hold", "muted", true, "inRoom"],
    [{ membership: "joined", muted: true, speaking: true }, "muted", "Muted", "muted", false, "inRoom"],
    [{ membership: "joined", speaking: true }, "speaking", "Speaking", "success", false, "inRoom"],
    [{ membership: "joined" }, "listening", null, "muted", false, "inRoom"],
  ])("%j is %s", (fields, status, label, tone, dimmed, group) => {
    const p = { id: "p", ...fields } as Participant;
    const s = participantStatus(p);
    expect([s, statusLabel(p), labelTone(s), isDimmed(s), actionGroup(s)]).toEqual([status, label, tone, dimmed, group]);
  });

  const members = new Map<string, MemberName>([
    ["usr_sam", { userId: "usr_sam", name: "Sam Teammate", email: "sam@quillmere.test" }],
    ["usr_noname", { userId: "usr_noname", name: " ", email: "x@quillmere.test" }],
  ]);
  it.each<[Partial<Participant>, { name: string; subtitle: string | null }]>([
    [{ id: "p_me", user_id: "usr_demo" }, { name: "You", subtitle: "Your line" }],
    [{ user_id: "usr_sam" }, { name: "Sam Teammate", subtitle: "Teammate" }],
    [{ user_id: "usr_noname" }, { name: "x@quillmere.test", subtitle: "Teammate" }],
    [{ user_id: "usr_gone" }, { name: "Teammate", subtitle: "Teammate" }],
    [{ e164: "+15550001111" }, { name: "+15550001111", subtitle: "Caller" }],
    [{}, { name: "Unknown", subtitle: null }],
  ])("%j is labelled %j", (fields, label) => {
    expect(participantLabel({ id: "p_x", membership: "joined", ...fields } as Participant, "p_me", members)).toEqual(label);
  });

  it("counts joined people in the subject", () => {
    expect(roomSubject([me])).toBe("1 person");
    expect(roomSubject([me, caller, { id: "p_9", membership: "pending" }])).toBe("2 people");
  });
});
