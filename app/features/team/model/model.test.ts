import { describe, expect, it } from "vitest";
import { buildPermissions } from "../../../lib/profile";
import { inviteAddresses, invitedText, previewFromReply, rowNotes, seatLine } from "./invites";
import { HOSTILE_KEYS } from "../../../lib/lookup";
import { allowedActions, permissionLabel, extensionProblem, joinedDate, memberFromRow, nextFreeExtension, ordinal, searchMembers, sortMembers, type MemberRowLike } from "./members";
import { addCandidates, deleteRoleText, roleSummary, rolesFromReply, startPermissions } from "./roles";

const row = (userId: string, over: Partial<MemberRowLike> = {}): MemberRowLike => ({ serverId: `tu_${userId}`, userId, email: `${userId}@x.test`, name: userId, emailVerified: true, role: "member", joinedAt: "2024-03-01T12:00:00Z", ...over });

describe("members", () => {
  it.each<[number, string]>([
    [1, "1st"], [2, "2nd"], [3, "3rd"], [4, "4th"], [11, "11th"], [12, "12th"], [13, "13th"], [21, "21st"], [22, "22nd"], [23, "23rd"], [31, "31st"], [111, "111th"], [112, "112th"], [101, "101st"],
  ])("ordinal %i → %s", (n, text) => {
    expect(ordinal(n)).toBe(text);
  });

  it.each<[string | null, string]>([
    ["2024-03-01T12:00:00Z", "1st March, 2024"],
    ["2024-12-22T12:00:00Z", "22nd December, 2024"],
    ["nonsense", "—"],
    [null, "—"],
  ])("joined %s → %s", (at, text) => {
    expect(joinedDate(at)).toBe(text);
  });

  it.each<[string, Partial<MemberRowLike>, Partial<ReturnType<typeof memberFromRow>>]>([
    ["a name is trimmed", { name: "  Ada Lovelace " }, { name: "Ada Lovelace", initial: "A" }],
    ["no name: the e-mail", { name: "  ", email: "zed@x.test" }, { name: "zed@x.test", initial: "Z" }],
    ["an unverified admin is invited", { emailVerified: false, role: "admin" }, { invitePending: true, joined: "Invited", permission: "Admin" }],
    ["an unverified owner is not", { emailVerified: false, role: "owner" }, { invitePending: false, joined: "1st March, 2024", permission: "Owner" }],
    ["an unknown role reads Member", { role: "wizard" }, { permission: "Member" }],
  ])("%s", (_name, over, expected) => {
    expect(memberFromRow(row("u", over))).toMatchObject(expected);
  });

  it("sorts at base sensitivity and searches name, e-mail, permission and extension prefix", () => {
    const members = [row("b", { name: "émile" }), row("a", { name: "Emile" }), row("c", { name: "adam", extension: "101", role: "admin" })].map(memberFromRow);
    expect(sortMembers(members).map((m) => m.name)).toEqual(["adam", "émile", "Emile"]);
    expect(searchMembers(members, " ADMIN ").map((m) => m.id)).toEqual(["c"]);
    expect(searchMembers(members, "10").map((m) => m.id)).toEqual(["c"]);
    expect(searchMembers(members, "01").map((m) => m.id)).toEqual([]);
  });
});

describe("allowed actions", () => {
  const owner = buildPermissions({ isAdmin: true, isOwner: true, permissions: null });
  const admin = buildPermissions({ isAdmin: true, isOwner: false, permissions: null });
  const member = buildPermissions({ isAdmin: false, isOwner: false, permissions: null });
  const target = (role: string, over: Partial<MemberRowLike> = {}) => memberFromRow(row("t", { role, ...over }));
  type Row = [string, ReturnType<typeof memberFromRow>, typeof owner, string, string[]];
  const on = (a: ReturnType<typeof allowedActions>) => Object.entries(a).filter(([, v]) => v).map(([k]) => k);
  it.each<Row>([
    ["owner on a member", target("member"), owner, "me", ["promote", "transfer", "remove", "changeRole"]],
    ["owner on an admin", target("admin"), owner, "me", ["demote", "transfer", "remove", "changeRole"]],
    ["admin on a member", target("member"), admin, "me", ["promote", "transfer", "remove", "changeRole"].filter((k) => k !== "transfer")],
    ["admin on an admin", target("admin"), admin, "me", ["remove"]],
    ["admin on the owner", target("owner"), admin, "me", []],
    ["member on anyone", target("member"), member, "me", []],
    ["owner on a pending admin", target("admin", { emailVerified: false }), owner, "me", ["demote", "transfer", "remove", "changeRole", "resend"]],
    // Self by user id: a differently cased e-mail of one's own is still oneself.
    ["owner on self with the e-mail in capitals", memberFromRow(row("me", { email: "ME@X.TEST", role: "owner" })), owner, "me", []],
    ["admin on self", memberFromRow(row("me", { email: "Me@x.test", role: "admin" })), admin, "me", []],
  ])("%s", (_name, m, perms, selfId, expected) => {
    expect(on(allowedActions(m, selfId, perms, true))).toEqual(expected);
  });

  it("resend needs invitations switched on", () => {
    expect(allowedActions(target("member", { emailVerified: false }), "me", owner, false).resend).toBe(false);
  });
});

describe("extensions", () => {
  const members = [row("rita", { name: "Rita Ortega", extension: "101" }), row("kai", { name: "Kai", extension: "102" }), row("sam", { extension: null })].map(memberFromRow);
  it.each<[string, string | null]>([
    ["10", null],
    ["", null],
    ["  ", null],
    ["1", "2 to 6 digits."],
    ["1234567", "2 to 6 digits."],
    ["12a", "Digits only."],
    ["-12", "Digits only."],
    ["101", "101 is Rita Ortega's. Pick another, or change Rita Ortega's first."],
    ["102 ", "102 is Kai's. Pick another, or change Kai's first."],
  ])("%j → %s", (text, problem) => {
    expect(extensionProblem(text, members, "sam")).toBe(problem);
  });

  it("one's own extension is not taken; the next free is the smallest from 101 up", () => {
    expect(extensionProblem("101", members, "rita")).toBeNull();
    expect(nextFreeExtension(members)).toBe("103");
    expect(nextFreeExtension([])).toBe("101");
  });
});

describe("invitations", () => {
  it("reads addresses and notes each row", () => {
    const rows = ["a@x.test", " b@x.test ", "not-an-email", "A@X.test", "c@x.test", ""];
    expect(inviteAddresses(rows)).toEqual(["a@x.test", "b@x.test", "A@X.test", "c@x.test"]);
    const preview = previewFromReply({ results: [{ email: "b@x.test", status: "already_member" }, { email: "c@x.test", status: "email_taken" }, { email: "a@x.test", status: "valid" }] });
    expect(rowNotes(rows, preview)).toEqual([null, "Already on your team", null, "Entered twice", "This email already has a Quillmere account", null]);
    // The service's "duplicate" for the repeat does not mark the first row.
    const repeated = previewFromReply({ results: [{ email: "a@x.test", status: "valid" }, { email: "A@x.test", status: "duplicate" }] });
    expect(rowNotes(["a@x.test", "A@x.test"], repeated)).toEqual([null, "Entered twice"]);
  });

  it.each<[string, unknown, { title: string; detail: string; pay: string | null }]>([
    ["no seats", { new_seats: 0 }, { title: "No new seats", detail: "These emails are already members, already invited, or can't be invited.", pay: null }],
    [
      "charged today",
      { new_seats: 2, included_seats: 1, monthly_amount: "15.00", due_today_amount: "7.50", next_billing_date: "2027-01-01" },
      { title: "Adds 2 seats (1 included in your plan) · +$15.00/mo", detail: "You'll be charged $7.50 today, then $15.00/mo from Jan 1, on the card on file.", pay: "$7.50" },
    ],
    ["nothing today", { new_seats: 1, included_seats: 0, monthly_amount: "15.00", due_today_amount: "0.00", next_billing_date: "2027-01-01" }, { title: "Adds 1 seat · +$15.00/mo", detail: "No charge today; $15.00/mo from Jan 1.", pay: null }],
    ["no next date", { new_seats: 1, included_seats: 0, monthly_amount: "15", due_today_amount: "0", next_billing_date: null }, { title: "Adds 1 seat · +$15.00/mo", detail: "No charge today; $15.00/mo.", pay: null }],
  ])("seat line: %s", (_name, seats, line) => {
    expect(seatLine(previewFromReply({ results: [], seats }).seats)).toEqual(line);
  });

  it.each<[number, number, string]>([
    [0, 3, "No new teammates to invite"],
    [1, 1, "Invited 1 teammate"],
    [2, 5, "Invited 2 teammates · 3 skipped"],
  ])("%i of %i → %s", (invited, sent, text) => {
    expect(invitedText(invited, sent)).toBe(text);
  });
});

describe("roles", () => {
  const data = rolesFromReply({
    roles: [
      { role: "owner", custom_role_id: null, name: "Owner", description: "All of it.", permissions: ["manage_owners", "see_all_numbers"], user_ids: ["o"] },
      { role: "admin", name: "Admin", description: "Most of it.", permissions: ["see_all_numbers", "play_recordings", "manage_members", "manage_billing"], user_ids: ["ad"] },
      { role: "supervisor", name: "Supervisor", description: "Watches.", permissions: [], user_ids: ["su"] },
      { role: "member", name: "Member", description: "Their own.", permissions: ["play_recordings"], user_ids: ["m1"] },
      { role: "member", custom_role_id: "cr_fd", name: "Front desk", description: null, permissions: ["see_all_numbers", "view_team_analytics"], user_ids: ["f1", "f2", "f3"] },
      { role: "member", custom_role_id: "cr_s", name: "Sales", permissions: ["play_recordings"], user_ids: ["s1"] },
    ],
    customizable: ["see_all_numbers", "play_recordings", "view_team_analytics", "edit_call_flows", "edit_receptionist", "manage_billing"],
  });
  const [owner, admin, , member, frontDesk, sales] = data.roles;

  it.each<[string, string]>([
    ["Owner", "All of it."],
    ["Front desk", "Every number · no recordings · analytics"],
    ["Sales", "Their numbers · recordings"],
  ])("summary of %s", (name, text) => {
    expect(roleSummary(data.roles.find((r) => r.name === name)!)).toBe(text);
  });

  it("a copy of Admin keeps only what a custom role may hold", () => {
    expect(startPermissions(admin!, data.customizable)).toEqual(["see_all_numbers", "play_recordings", "manage_billing"]);
    expect(owner!.id).toBe("owner");
    expect(frontDesk!.id).toBe("cr_fd");
  });

  it("candidates: joined members on the base member role, not holding it; another custom role shows the move", () => {
    const members = [
      row("ad", { role: "admin" }),
      row("su", { role: "supervisor" }),
      row("m1"),
      row("s1", { name: "Sid" }),
      row("f1"),
      row("p1", { emailVerified: false }),
    ].map(memberFromRow);
    expect(addCandidates(frontDesk!, data.roles, members).map((c) => [c.member.id, c.from])).toEqual([
      ["m1", "Member"],
      ["s1", "Sales → Front desk"],
    ]);
    expect(member!.name).toBe("Member");
  });

  it.each<[number, string]>([
    [0, 'Delete "Front desk"?'],
    [1, 'Delete "Front desk"? Its teammate becomes a Member.'],
    [3, 'Delete "Front desk"? Its 3 teammates become Members.'],
  ])("deleting with %i holders", (n, text) => {
    expect(deleteRoleText({ ...sales!, name: "Front desk", userIds: Array.from({ length: n }, (_, i) => `u${i}`) })).toBe(text);
  });
});

describe("service values as keys", () => {
  it.each(HOSTILE_KEYS)("an invitation status %s has no note, and a role %s reads as Member", (key) => {
    expect(rowNotes(["a@x.test"], previewFromReply({ results: [{ email: "a@x.test", status: key }] }))).toEqual([null]);
    expect(permissionLabel(key)).toBe("Member");
  });
});

