import { describe, expect, it } from "vitest";
import type { CallKind, CallState } from "../engine/types";
import { canAddPeople, canControl } from "./access";
import { nextShown } from "./contactPaging";
import { NO_PICKS, pickCount, pickOps, picksOf } from "./picks";
import { teammateDisplayName, teammatesOf } from "./teammates";

describe("the add-someone picks", () => {
  it("keeps dialled numbers unique and in order, then contacts' numbers, without duplicates", () => {
    let s = NO_PICKS;
    s = pickOps.addDialled(s, "+15550000002");
    s = pickOps.addDialled(s, "+15550000001");
    s = pickOps.addDialled(s, "+15550000002");
    s = pickOps.toggleContact(s, "+15550000001");
    s = pickOps.toggleContact(s, "+15550000003");
    s = pickOps.toggleMember(s, "usr_sam");
    expect(picksOf(s)).toEqual({ userIds: ["usr_sam"], numbers: ["+15550000002", "+15550000001", "+15550000003"] });
    expect(pickCount(s)).toBe(4);
    s = pickOps.toggleMember(pickOps.removeDialled(s, "+15550000002"), "usr_sam");
    expect(picksOf(s)).toEqual({ userIds: [], numbers: ["+15550000001", "+15550000003"] });
  });
});

describe("who may control or add", () => {
  it.each<[CallState, CallKind, boolean]>([
    ["connected", "pstn", true],
    ["connected", "whatsapp", true],
    ["connected", "internal", false],
    ["connected", "receptionist_preview", false],
    ["ringing", "pstn", false],
    ["connecting", "pstn", false],
    ["ended", "pstn", false],
  ])("a %s %s call can be controlled: %s", (callState, callKind, expected) => {
    expect(canControl({ callState, callKind })).toBe(expected);
  });

  it.each<[CallKind, boolean, boolean]>([
    ["pstn", false, true],
    ["whatsapp", false, true],
    ["internal", false, false],
    ["internal", true, true],
    ["receptionist_preview", true, false],
  ])("people can be added to a %s call (teammate rooms %s): %s", (callKind, flag, expected) => {
    expect(canAddPeople({ callKind }, flag)).toBe(expected);
  });
});

describe("teammates on offer", () => {
  it.each([
    ["  Sam Teammate ", "sam@x.test", "Sam Teammate"],
    ["", "jean-luc.picard_ii+work@x.test", "Jean Luc Picard Ii Work"],
    [null, "", "Teammate"],
  ])("%j <%s> is shown as %s", (name, email, shown) => {
    expect(teammateDisplayName(name, email)).toBe(shown);
  });

  it("leaves the signed-in user out by e-mail ignoring case and sorts by name ignoring case", () => {
    const rows = [
      { userId: "u1", email: "zoe@x.test", name: "zoe" },
      { userId: "u2", email: "Demo@X.test", name: "Demo" },
      { userId: "u3", email: "adam@x.test", name: "Adam", profilePhotoUrl: "https://x.test/a.png" },
      { userId: "u4", email: "bo.b@x.test", name: null },
    ];
    expect(teammatesOf(rows, "demo@x.test").map((t) => [t.userId, t.displayName, t.photoUrl])).toEqual([
      ["u3", "Adam", "https://x.test/a.png"],
      ["u4", "Bo B", null],
      ["u1", "zoe", null],
    ]);
  });
});

describe("contacts shown in the picker", () => {
  it.each([
    [20, 100, { scrollTop: 0, scrollHeight: 1200, clientHeight: 300 }, 20],
    [40, 100, { scrollTop: 100, scrollHeight: 1200, clientHeight: 300 }, 20],
    [20, 100, { scrollTop: 790, scrollHeight: 1200, clientHeight: 300 }, 40],
    [20, 100, { scrollTop: 500, scrollHeight: 1200, clientHeight: 300 }, 20],
    [100, 100, { scrollTop: 900, scrollHeight: 1200, clientHeight: 300 }, 100],
  ])("%i of %i at %j → %i", (shown, total, box, next) => {
    expect(nextShown(shown, total, box)).toBe(next);
  });
});
