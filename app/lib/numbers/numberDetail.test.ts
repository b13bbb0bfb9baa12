import { describe, expect, it } from "vitest";
import { findPhoneNumberByServerId, syncPhoneNumberDetailsFromAPI } from "../db";
import { useEmptyDatabase } from "../db/testing";
import { appendPicks, numberDetailFromRow, readRingTargets, ringTargetKey } from "./numberDetail";
import { ringTargetDisplay, type TargetDirectory } from "./ringTargetDisplay";
import { buildRoster, rosterName } from "./roster";
import { displayNumber } from "../phone/phoneNumbers";

useEmptyDatabase();

describe("number detail", () => {
  it("fills the defaults of a number stored without its optional fields", async () => {
    await syncPhoneNumberDetailsFromAPI([{ id: "pn_bare", team_id: "t", phone_number: "+15550100130" }]);
    const detail = numberDetailFromRow((await findPhoneNumberByServerId("pn_bare"))!);
    expect(detail).toMatchObject({
      name: "",
      emoji: null,
      acceptCalls: true,
      autoRecord: false,
      ringStrategy: "sequential",
      noAnswerAction: "voicemail",
      noAnswerVoicemailId: null,
      outOfHoursAction: "voicemail",
      callFlowEnabled: false,
      smsStatus: "unsupported",
      stickyAgentEnabled: false,
      stickyAgentWindowSeconds: null,
      users: [],
      ringTargets: [],
      held: false,
      isWhatsApp: false,
    });
  });

  it("reads a full record: status, actions, a held WhatsApp sender, users, targets in ring order", async () => {
    await syncPhoneNumberDetailsFromAPI([
      {
        id: "pn_full",
        team_id: "t",
        phone_number: "+15550100140",
        name: "  Sales  ",
        channel: "whatsapp",
        state: "awaiting_compliance",
        status: false,
        no_answer_action: { type: "end_call" },
        users: [{ user_id: "u1", name: "Ada", email: "ada@x.test" }, { name: "no id" }],
        ring_targets: [
          { kind: "pstn", pstn_number: "+15550100999", ring_order: 2, ring_timeout_seconds: 20 },
          { kind: "user", user_id: "u1", ring_order: 1 },
          { kind: "fax", id: "x", ring_order: 0 },
        ],
      },
    ]);
    const d = numberDetailFromRow((await findPhoneNumberByServerId("pn_full"))!);
    expect(d).toMatchObject({ name: "Sales", acceptCalls: false, noAnswerAction: "end_call", held: true, isWhatsApp: true });
    expect(d.users.map((u) => u.user_id)).toEqual(["u1"]);
    expect(d.ringTargets.map(ringTargetKey)).toEqual(["user:u1", "pstn:+15550100999"]);
    expect(d.ringTargets[1]!.ring_timeout_seconds).toBe(20);
  });
});

describe("ring target display", () => {
  const dir: TargetDirectory = {
    member: (id) => (id === "u1" ? { name: "  Ada  ", email: "ada@x.test", photoUrl: null } : id === "u2" ? { name: " ", email: "bo@x.test", photoUrl: null } : null),
    group: (id) => (id === "g1" ? { name: "Sales", memberCount: 1 } : id === "g2" ? { name: "", memberCount: 3 } : null),
    deskPhone: (id) => (id === "d1" ? { label: "Front desk", enabled: true } : id === "d2" ? { label: "", enabled: false } : null),
  };
  it.each([
    [{ kind: "user", user_id: "u1" }, "Ada", null],
    [{ kind: "user", user_id: "u2" }, "bo@x.test", null],
    [{ kind: "user", user_id: "gone" }, "Unknown user", null],
    [{ kind: "member_group", member_group_id: "g1" }, "Sales", "1 member"],
    [{ kind: "member_group", member_group_id: "g2" }, "Group", "3 members"],
    [{ kind: "pstn", pstn_number: "+15550100999" }, displayNumber("+15550100999"), "Phone number"],
    [{ kind: "desk_phone", sip_device_id: "d1" }, "Front desk", "Desk phone"],
    [{ kind: "desk_phone", sip_device_id: "d2" }, "Desk phone", "Desk phone · disabled"],
  ])("%j", (raw, title, subtitle) => {
    const [target] = readRingTargets([{ ...raw, ring_timeout_seconds: null }]);
    const shown = ringTargetDisplay(target!, dir);
    expect(shown.title).toBe(title);
    expect(shown.subtitle).toBe(subtitle);
  });
});

describe("roster", () => {
  it.each([
    ["  Ada Lovell ", "x@y.test", "Ada Lovell"],
    [null, "mary-jane.watson+work@x.test", "Mary Jane Watson Work"],
    ["", "sam_smith@x.test", "Sam Smith"],
    [null, null, "Teammate"],
    [null, "@x.test", "Teammate"],
  ])("name of %j / %j", (name, email, expected) => expect(rosterName(name, email)).toBe(expected));

  it("is empty below two users; on line first (self counts), then by name", () => {
    const u = (id: string, name: string) => ({ user_id: id, name, email: null, profile_photo_url: null });
    expect(buildRoster([u("a", "Ann")], "a", {}, 0, 25_000)).toEqual([]);
    const roster = buildRoster([u("c", "Cy"), u("b", "Bea"), u("a", "Ann"), u("d", "Dee")], "c", { b: 90_000, a: 50_000 }, 100_000, 25_000);
    expect(roster.map((r) => [r.name, r.online])).toEqual([
      ["Bea", true],
      ["Cy", true],
      ["Ann", false],
      ["Dee", false],
    ]);
  });
});

describe("adding ring targets", () => {
  it("appends users, groups, desk phones, then numbers, skipping keys already current or new", () => {
    const current = readRingTargets([{ kind: "user", user_id: "u1" }]);
    const added = readRingTargets([{ kind: "pstn", pstn_number: "+15550100999" }]);
    const out = appendPicks(current, added, { userIds: ["u1", "u2"], groupIds: ["g1"], sipDeviceIds: ["d1"], pstnNumbers: ["+15550100999", "+15550100888"] });
    expect(out.map(ringTargetKey)).toEqual(["pstn:+15550100999", "user:u2", "member_group:g1", "desk_phone:d1", "pstn:+15550100888"]);
    expect(out.every((t) => t.ring_timeout_seconds === null)).toBe(true);
  });
});
