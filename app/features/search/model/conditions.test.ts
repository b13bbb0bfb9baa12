import { Q } from "@nozbe/watermelondb";
import { describe, expect, it } from "vitest";
import { database, syncCallLogsFromAPI, syncContactsFromAPI, syncSmsMessagesFromAPI, syncTeamUsersFromSync, type CallHistory, type CallLog, type Contact, type SmsMessage, type TeamUser } from "../../../lib/db";
import { useEmptyDatabase } from "../../../lib/db/testing";
import { callSearchConditions, contactNumberConditions, messageSearchConditions, teammateSearchConditions } from "./conditions";
import { paletteMessageConditions, searchedNumberIds } from "./paletteFilter";

useEmptyDatabase();

const T = Date.UTC(2026, 11, 14, 10);
const iso = (ms: number) => new Date(ms).toISOString();

const calls: CallLog[] = [
  { id: "uk", time: "", direction: "incoming", createdAt: T - 1000, phoneNumberId: "n1", phoneE164: "+442079460958", formattedNumber: "+44 20 7946 0958", duration: 60, summary: "Pricing for a.b plan", transcript: { text: "We rang (555 times about Ann" } },
  { id: "us", time: "", direction: "outgoing", createdAt: T - 2000, phoneNumberId: "n2", phoneE164: "+15550100201", formattedNumber: "(555) 010-0201", duration: 20, summary: "axb" },
  { id: "us2", time: "", direction: "incoming", createdAt: T - 3000, phoneNumberId: "n1", phoneE164: "+15550100202", formattedNumber: "+1 555-010-0202", duration: 20 },
];

const texts = [
  { id: "m-uk", phone_number_id: "n1", direction: "inbound", sender: "contact", from_e164: "+442079460958", to_e164: "+15550100100", body: "Call me on (555 ext", status: "received", created_at: iso(T - 500), updated_at: iso(T - 500) },
  { id: "m-dot", phone_number_id: "n2", direction: "outbound", sender: "user", from_e164: "+15550100100", to_e164: "+15550100201", body: "see a.b attached", status: "sent", created_at: iso(T - 600), updated_at: iso(T - 600) },
  { id: "m-x", phone_number_id: "n1", direction: "outbound", sender: "user", from_e164: "+15550100100", to_e164: "+15550100202", body: "axb", status: "sent", created_at: iso(T - 700), updated_at: iso(T - 700) },
];

async function seed() {
  await syncCallLogsFromAPI(calls);
  await syncSmsMessagesFromAPI(texts);
}

const callIds = async (clauses: Q.Clause[]) => (await database.get<CallHistory>("call_history").query(...clauses).fetch()).map((c) => c.serverId);
const textIds = async (clauses: Q.Clause[]) => (await database.get<SmsMessage>("sms_messages").query(...clauses).fetch()).map((m) => m.serverId);
const callsFor = (query: string, more: Partial<Parameters<typeof callSearchConditions>[0]> = {}) =>
  callSearchConditions({ query, numberIds: null, ruleConditions: [], contactNumbers: [], canPlayRecordings: true, ...more });
const textsFor = (query: string, more: Partial<Parameters<typeof messageSearchConditions>[0]> = {}) =>
  messageSearchConditions({ query, numberIds: null, ruleConditions: [], contactNumbers: [], ...more });

describe("the palette's searches take the typed text literally", () => {
  it.each([
    ["+44", ["uk"], ["m-uk"]],
    ["(555", ["uk", "us"], ["m-uk"]],
    ["a.b", ["uk"], ["m-dot"]],
    ["ann", ["uk"], []],
    ["", ["uk", "us", "us2"], ["m-uk", "m-dot", "m-x"]],
  ])("%s", async (query, expectedCalls, expectedTexts) => {
    await seed();
    expect(await callIds(callsFor(query))).toEqual(expectedCalls);
    expect(await textIds(textsFor(query))).toEqual(expectedTexts);
  });

  it("finds no call by its transcript or summary without the right to hear recordings", async () => {
    await seed();
    expect(await callIds(callsFor("ann", { canPlayRecordings: false }))).toEqual([]);
    expect(await callIds(callsFor("a.b", { canPlayRecordings: false }))).toEqual([]);
    expect(await callIds(callsFor("+44", { canPlayRecordings: false }))).toEqual(["uk"]);
  });

  it("matches calls and texts of contacts whose name holds the query, only on the searched numbers", async () => {
    await seed();
    await syncContactsFromAPI([{ id: "c1", first_name: "Zora", last_name: "Quill", phone_e164: "+15550100202" }]);
    const contacts = await database.get<Contact>("contacts").query(...contactNumberConditions("zora q")).fetch();
    const numbers = contacts.map((c) => c.phoneE164);
    expect(numbers).toEqual(["+15550100202"]);
    expect(await callIds(callsFor("zora q", { contactNumbers: numbers }))).toEqual(["us2"]);
    expect(await textIds(textsFor("zora q", { contactNumbers: numbers }))).toEqual(["m-x"]);
    expect(await textIds(textsFor("zora q", { contactNumbers: numbers, numberIds: ["n2"] }))).toEqual([]);
  });

  it("narrows texts by the date and direction rules only", async () => {
    await seed();
    const now = new Date(T);
    const filter = { conjunction: "and" as const, rules: [{ id: "r1", property: "direction", operator: "is_not", value: "incoming" }, { id: "r2", property: "status", operator: "is", value: "missed" }] };
    expect(await textIds(textsFor("", { ruleConditions: paletteMessageConditions(filter, now) }))).toEqual(["m-dot", "m-x"]);
    const numbers = { conjunction: "and" as const, rules: [{ id: "r3", property: "number", operator: "is_any_of", value: "n2,n1,n2" }] };
    expect(searchedNumberIds(numbers)).toEqual(["n2", "n1"]);
    expect(searchedNumberIds({ conjunction: "and", rules: [{ id: "r4", property: "number", operator: "is_any_of", value: "" }] })).toBeNull();
  });

  it("finds teammates other than the user by name or e-mail, taken literally", async () => {
    await syncTeamUsersFromSync([
      { id: "tu1", team_id: "t", user_id: "me", email: "me@x.test", name: "Ann Me", role: "owner" },
      { id: "tu2", team_id: "t", user_id: "u2", email: "a.b@x.test", name: "Bea", role: "member" },
      { id: "tu3", team_id: "t", user_id: "u3", email: "axb@x.test", name: "Anna", role: "member" },
    ]);
    const names = async (q: string) => (await database.get<TeamUser>("team_users").query(...teammateSearchConditions(q, "me")).fetch()).map((t) => t.name);
    expect(await names("a.b")).toEqual(["Bea"]);
    expect(await names("ann")).toEqual(["Anna"]);
    expect(await names("")).toEqual(["Anna", "Bea"]);
  });
});
