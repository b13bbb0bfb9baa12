import { describe, expect, it } from "vitest";
import { activeNumberFallback, availableInboxes, idsToSave, shownInboxes, TEAM_CHAT_ID, withPurchased, type InboxEntry } from "./inboxes";

const format = (e164: string) => `fmt ${e164}`;
const numbers = [
  { serverId: "n1", phoneNumber: "+1", name: " Main ", emoji: "📞", channel: null },
  { serverId: "n2", phoneNumber: "+2", name: "", emoji: null, channel: "voice" },
  { serverId: "wa-line", phoneNumber: "+3", name: "WA line", emoji: null, channel: "whatsapp" },
];
const senders = [{ serverId: "s1", e164: "+4", displayName: "  " }];

describe("available inboxes", () => {
  it("lists lines (not WhatsApp lines), then senders with the flag, then the team chat", () => {
    const all = availableInboxes(numbers, senders, true, format);
    expect(all.map((e) => [e.serverId, e.name, e.number, e.kind])).toEqual([
      ["n1", "Main", "fmt +1", "number"],
      ["n2", "Number", "fmt +2", "number"],
      ["s1", "WhatsApp", "fmt +4", "whatsapp"],
      [TEAM_CHAT_ID, "Team chat", "Direct messages", "team_chat"],
    ]);
  });

  it("leaves senders out without the WhatsApp flag", () => {
    expect(availableInboxes(numbers, senders, false, format).map((e) => e.serverId)).toEqual(["n1", "n2", TEAM_CHAT_ID]);
  });
});

describe("shown inboxes", () => {
  const available = availableInboxes(numbers, senders, true, format);
  const ids = (entries: InboxEntry[]) => entries.map((e) => e.serverId);
  it.each<[string, string[] | null, number, string[]]>([
    ["nothing saved, one member: no team chat", null, 1, ["n1", "n2", "s1"]],
    ["nothing saved, two members: everything", null, 2, ["n1", "n2", "s1", TEAM_CHAT_ID]],
    ["saved order kept, unknown ids dropped, team chat appended", ["n2", "gone", "n1"], 2, ["n2", "n1", TEAM_CHAT_ID]],
    ["saved team chat stays where it was", [TEAM_CHAT_ID, "n1"], 3, [TEAM_CHAT_ID, "n1"]],
    ["saved team chat hidden with one member", [TEAM_CHAT_ID, "n1"], 1, ["n1"]],
    ["repeats shown once", ["n1", "n1"], 1, ["n1"]],
  ])("%s", (_name, saved, members, expected) => {
    expect(ids(shownInboxes(available, saved, members))).toEqual(expected);
  });

  it.each<[number, string[]]>([
    [1, ["n2", TEAM_CHAT_ID]],
    [2, ["n2"]],
  ])("saving with %i member(s) stores %j", (members, expected) => {
    expect(idsToSave(["n2"], members)).toEqual(expected);
  });
});

describe("showing a bought number", () => {
  const five = ["a", "b", "c", "d", "e"];
  it.each<[string, string[] | null, string[] | null]>([
    ["nothing saved: nothing changes", null, null],
    ["already there", ["new", TEAM_CHAT_ID], null],
    ["five numbers shown", five, null],
    ["five numbers and the team chat", [...five, TEAM_CHAT_ID], null],
    ["four numbers: inserted before the team chat", ["a", "b", TEAM_CHAT_ID, "c", "d"], ["a", "b", "new", TEAM_CHAT_ID, "c", "d"]],
    ["no team chat: appended", ["a"], ["a", "new"]],
  ])("%s", (_name, saved, expected) => {
    expect(withPurchased(saved, "new")).toEqual(expected);
  });
});

describe("the active number", () => {
  const shown = availableInboxes(numbers, senders, true, format);
  it.each<[string | null, string | null]>([
    ["n2", "n2"],
    ["gone", "n1"],
    [null, "n1"],
    ["s1", "n1"],
  ])("%s becomes %s", (active, expected) => {
    expect(activeNumberFallback(shown, active)).toBe(expected);
  });
});
