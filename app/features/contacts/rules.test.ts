import { describe, expect, it } from "vitest";
import type { TeamUser } from "../../lib/db";
import { activityText, recordedName } from "./activity";
import { isOwnNote, noteTooltip } from "./notes";
import { teammateDisplayName } from "./teammates";

const member = (userId: string, name: string | null, email: string) => ({ userId, name, email, profilePhotoUrl: null }) as unknown as TeamUser;
const members = [member("u1", "  Sam Teammate ", "sam@x.test"), member("u2", null, "mary-jane.o_neil+work@x.test"), member("u3", " ", "")];

describe("a note's author", () => {
  it.each([
    ["u1", "Sam: Call back"],
    ["u2", "Mary: Call back"],
    ["u3", "Teammate: Call back"],
    ["gone", "Call back"],
  ])("written by %s reads %j", (authorUserId, tooltip) => {
    expect(noteTooltip({ authorUserId, body: "Call back" }, members)).toBe(tooltip);
  });

  it("names a member from the e-mail when the name is blank", () => {
    expect(teammateDisplayName({ name: "", email: "mary-jane.o_neil+work@x.test" })).toBe("Mary Jane O Neil Work");
  });

  it.each([
    ["u1", "u1", true],
    ["u2", "u1", false],
    ["", null, false],
    ["", "", false],
  ])("a note by %j is the viewer %j's own: %s", (authorUserId, viewer, own) => {
    expect(isOwnNote({ authorUserId }, viewer)).toBe(own);
  });
});

describe("recent activity entries", () => {
  const call = (direction: string, missed: boolean, extra: Partial<Parameters<typeof activityText>[0]> = {}) => ({
    direction,
    missed,
    isAiHandled: false,
    callUserId: null,
    callUserName: null,
    ...extra,
  });
  it.each([
    ["a missed incoming call", call("incoming", true, { callUserId: "u1" }), "Missed a call from Ada", "contact"],
    ["an incoming call nobody handled", call("incoming", false), "Received a call from Ada", "contact"],
    ["an outgoing call without a handler", call("outgoing", false), "Dialed out to Ada", "contact"],
    ["a call the receptionist took", call("incoming", false, { isAiHandled: true }), "The AI receptionist received a call from Ada", "ai"],
    ["the viewer's call", call("outgoing", false, { callUserId: "me" }), "You dialed out to Ada", "member"],
    ["a member's call", call("incoming", false, { callUserId: "u1" }), "Sam Teammate received a call from Ada", "member"],
    ["a call by someone no longer a member", call("outgoing", true, { callUserId: "old", callUserName: "Pat" }), "Pat dialed out to Ada", "member"],
  ])("%s", (_, c, text, face) => {
    const entry = activityText(c, "Ada", "me", members);
    expect(entry.text).toBe(text);
    expect(entry.face.kind).toBe(face);
  });

  it("reads the recorded name from the call's user", () => {
    expect([recordedName({ name: "Pat" }), recordedName({ first_name: "Pat", last_name: "Lee" }), recordedName(null), recordedName({})]).toEqual(["Pat", "Pat Lee", null, null]);
  });
});
