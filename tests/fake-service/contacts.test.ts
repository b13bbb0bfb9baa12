// @vitest-environment node
import { describe, expect, it } from "vitest";
import { createContactHandlers } from "./contacts.mjs";

const route = { errors: { 400: "Invalid request body", 403: "Forbidden", 404: "Contact not found" } };
const person = (id: string, phone: string, extra: Record<string, unknown> = {}) => ({ id, team_id: "team_demo", first_name: id, last_name: "", phone_e164: phone, is_deleted: false, ...extra });

function setUp(contacts: unknown[] = [], notes: unknown[] = []) {
  const pushed: any[] = [];
  const fixtures = { account: { user: { id: "usr_demo" }, team: { id: "team_demo" } }, contacts, contactNotes: notes };
  const h = createContactHandlers({ fixtures, push: (m) => pushed.push(m) });
  return { h, pushed, fixtures };
}

describe("the stand-in's address book", () => {
  it("pages the list by anchor until the last page", () => {
    const { h } = setUp(Array.from({ length: 5 }, (_, i) => person(`c${i}`, `+1555010020${i}`)));
    const read = (query: string) => h.listTeamContacts!({ url: new URL(`http://x/teams/contacts?${query}`) })[1].data;
    const first = read("length=2");
    expect(first.contacts.map((c: any) => c.id)).toEqual(["c0", "c1"]);
    const second = read(`length=2&anchor=${first.next_anchor}`);
    expect(second.contacts.map((c: any) => c.id)).toEqual(["c2", "c3"]);
    const last = read(`length=2&anchor=${second.next_anchor}`);
    expect(last).toEqual({ contacts: [expect.objectContaining({ id: "c4" })], next_anchor: null });
  });

  it.each([
    ["updateTeamContact", { params: { contact_id: "nope" }, body: { email: "a@b" } }, 404],
    ["deleteTeamContact", { params: { contact_id: "nope" } }, 404],
    ["createContactNote", { params: { contact_id: "nope" }, body: { body: "hi" } }, 404],
    ["createTeamContact", { body: { first_name: "A", last_name: "", phone_e164: "020 7946 0958" } }, 400],
    ["updateTeamContact", { params: { contact_id: "a" }, body: { phone_e164: "not a number" } }, 400],
    ["updateContactNote", { params: { contact_id: "a", note_id: "theirs" }, body: { body: "mine now" } }, 403],
    ["deleteContactNote", { params: { contact_id: "a", note_id: "theirs" } }, 403],
  ])("%s refuses %j with %i", (operation, input, status) => {
    const { h } = setUp([person("a", "+15550100201")], [{ id: "theirs", contact_id: "a", author_user_id: "usr_sam", body: "x" }]);
    expect(h[operation]!({ route, ...input })[0]).toBe(status);
  });

  it("counts what a bulk delete removed", () => {
    const { h, fixtures } = setUp([person("a", "+15550100201"), person("b", "+15550100202")]);
    expect(h.deleteTeamContacts!({ route, body: { ids: ["a", "zz"] } })[1].data).toEqual({ deleted: 1 });
    expect(fixtures.contacts.map((c: any) => c.id)).toEqual(["b"]);
  });

  it.each([
    ["skip", { created: 1, updated: 0, skipped: 1 }, { email: "old@x", company: null, last_name: "" }, ["Cy"]],
    ["fill_blanks", { created: 1, updated: 1, skipped: 0 }, { email: "old@x", company: "New Co", last_name: "B" }, ["Ann", "Cy"]],
    ["overwrite", { created: 1, updated: 1, skipped: 0 }, { email: "new@x", company: "New Co", last_name: "B" }, ["Ann", "Cy"]],
  ])("an import with the rule %s", (rule, counts, ann, touched) => {
    const { h, pushed, fixtures } = setUp([person("a", "+15550100201", { first_name: "Ann", email: "old@x", company: null })]);
    const rows = [
      { line: 2, first_name: "Ann", last_name: "B", phone_e164: "+15550100201", email: "new@x", company: "New Co" },
      { line: 3, first_name: "Cy", last_name: "", phone_e164: "+15550100299", email: null, company: null },
    ];
    const [status, reply] = h.importTeamContacts!({ route, body: { name: "Fair", duplicate_rule: rule, rows } });
    expect(status).toBe(200);
    expect(reply.data).toEqual({ name: "Fair", ...counts, problems: [] });
    expect(fixtures.contacts.find((c: any) => c.id === "a")).toMatchObject(ann);
    // The pages hear of every contact the import touched.
    expect(pushed.flatMap((m) => m.changes.map((c: any) => c.payload.first_name))).toEqual(touched);
  });
});
