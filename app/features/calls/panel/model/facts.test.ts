import { describe, expect, it } from "vitest";
import { dateText, directionText, durationText, handlerLabel, handlerOf } from "./facts";
import { panelCallFromRow } from "./panelCall";

const users = new Map([
  ["usr_demo", { name: "Demo User", photoUrl: "https://img.test/demo.png" }],
  ["usr_sam", { name: "Sam Teammate", photoUrl: null }],
]);
const people = { viewerId: "usr_demo", users };

const row = (fields: Record<string, unknown>) =>
  panelCallFromRow({ id: "l1", server_id: "c1", direction: "incoming", missed: false, is_voicemail: false, is_ai_handled: false, outcome: null, duration: 30, created_at: 0, ...fields });

describe("call facts", () => {
  it.each([
    [0, "00:00"],
    [7, "00:07"],
    [65, "01:05"],
    [3599, "59:59"],
    // Minutes keep counting past the hour.
    [3723, "62:03"],
    [6000.9, "100:00"],
    [-5, "00:00"],
    [Number.NaN, "00:00"],
  ])("duration %s s reads %s", (seconds, text) => expect(durationText(seconds)).toBe(text));

  it("names the direction and the handler line after the direction", () => {
    expect([directionText("incoming"), directionText("outgoing")]).toEqual(["Incoming", "Outgoing"]);
    expect([handlerLabel("incoming"), handlerLabel("outgoing")]).toEqual(["Handled by", "Placed by"]);
  });

  it.each<[string, Record<string, unknown>, unknown]>([
    ["answered by a teammate on the team", { call_user_id: "usr_sam", call_user: JSON.stringify({ id: "usr_sam", full_name: "Sam (old name)" }) }, { kind: "person", name: "Sam Teammate", photoUrl: null }],
    ["answered by the viewer", { call_user_id: "usr_demo" }, { kind: "person", name: "Demo User [You]", photoUrl: "https://img.test/demo.png" }],
    ["answered by someone no longer on the team", { call_user_id: "usr_gone", call_user: JSON.stringify({ id: "usr_gone", full_name: "  Former Person " }) }, { kind: "person", name: "Former Person", photoUrl: null }],
    ["answered with nobody recorded", {}, { kind: "text", text: "Answered", tone: "plain" }],
    ["placed by the viewer", { direction: "outgoing", call_user_id: "usr_demo" }, { kind: "person", name: "Demo User [You]", photoUrl: "https://img.test/demo.png" }],
    ["handled by the AI", { is_ai_handled: true }, { kind: "ai" }],
    ["answered by the AI by outcome", { outcome: "answered_by_ai" }, { kind: "ai" }],
    ["a voicemail (its outcome aside)", { is_voicemail: true, outcome: "abandoned_menu", missed: true }, { kind: "text", text: "Voicemail", tone: "plain" }],
    ["missed", { missed: true }, { kind: "text", text: "Nobody answered", tone: "missed" }],
    ["missed at the call limit", { missed: true, outcome: "call_limit" }, { kind: "text", text: "Call limit reached", tone: "missed" }],
    ["an outgoing call nobody took", { direction: "outgoing", missed: true }, { kind: "text", text: "They didn't pick up", tone: "plain" }],
    ["hung up in the menu", { outcome: "abandoned_menu" }, { kind: "text", text: "They hung up", tone: "plain" }],
    ["hung up in the queue", { outcome: "abandoned_queue", missed: true }, { kind: "text", text: "They hung up", tone: "plain" }],
    ["out of hours, unanswered", { outcome: "out_of_hours", missed: true }, { kind: "text", text: "Nobody could be reached", tone: "plain" }],
    ["nobody reachable", { outcome: "no_one_reachable" }, { kind: "text", text: "Nobody could be reached", tone: "plain" }],
    ["ended by the flow", { outcome: "ended_by_flow" }, { kind: "text", text: "Nobody could be reached", tone: "plain" }],
  ])("%s", (_, fields, handler) => expect(handlerOf(row(fields), people)).toEqual(handler));

  it("dates the call with its day label and time of day", () => {
    const at = new Date(2026, 2, 2, 15, 7).getTime();
    expect(dateText(at, new Date(2026, 2, 2, 18), () => "Today", () => "3:07 pm")).toBe("Today, 3:07 pm");
    expect(dateText(0, new Date(), () => "Today", () => "x")).toBe("");
  });
});

describe("a stored call as the panel reads it", () => {
  it("plays a recording only with a length, taking the first recording's URL when the call has none of its own", () => {
    const recordings = JSON.stringify([{ id: "r0", url: null }, { id: "r1", url: "https://rec.test/1.wav", peaks: "AAEC" }]);
    expect(row({ recordings }).recording).toEqual({ url: "https://rec.test/1.wav", peaks: "AAEC" });
    expect(row({ recordings, duration: 0 }).recording).toBeNull();
    expect(row({ recording_url: "https://rec.test/own.wav", recordings }).recording).toEqual({ url: "https://rec.test/own.wav", peaks: null });
  });

  it("reads unreadable JSON columns as empty", () => {
    const call = row({ participants: "{not json", transcript: "[]", call_user: "null" });
    expect(call.participants).toEqual([]);
    expect(call.segments).toEqual([]);
    expect(call.hasTranscript).toBe(false);
    expect(call.callUserName).toBeNull();
  });
});
