import { describe, expect, it } from "vitest";
import { addNumbersButton, parsePastedNumbers, pastedLineText, readyNumbers } from "./pasteParser";
import { registrationLine, canRetry, filterTrunks } from "./trunkLines";
import { deskPhoneChanges, deskPhoneState, nextExpiry, offlineSince, recipientsText } from "./deskPhoneState";

const taken = {
  trunkOf: (e164: string) => ({ "+12025550101": "trk_ip", "+12025550177": "trk_gone" })[e164],
  trunkName: (id: string) => ({ trk_ip: "Carrier One" })[id],
};
const lines = (text: string) => parsePastedNumbers(text, taken, "US").map((l) => [l.input, l.state, l.e164, pastedLineText(l)]);

describe("pasted numbers", () => {
  it.each([
    ["line breaks, commas, semicolons and tabs", "+1 202 555 0181\n+12025550182,+12025550183;+12025550184\t+12025550185", 5],
    ["blank pieces skipped", "\n\n , ;\t+12025550181\n\n", 1],
    ["nothing at all", "   ", 0],
  ])("splits at %s", (_name, text, count) => {
    expect(lines(text).filter(([, state]) => state === "ready")).toHaveLength(count);
  });

  it("adds a number given in two formats once, lists taken ones by trunk and keeps invalid text as typed", () => {
    expect(lines("(202) 555-0181\n+1 202 555 0181\n+12025550101\n+12025550177\n  hello 12 \n")).toEqual([
      ["(202) 555-0181", "ready", "+12025550181", "Ready"],
      ["+12025550101", "taken", "+12025550101", "Already on Carrier One"],
      ["+12025550177", "taken", "+12025550177", "Already on another trunk"],
      ["hello 12", "invalid", null, "Not a phone number"],
    ]);
    expect(readyNumbers(parsePastedNumbers("+12025550181\n+12025550101", taken, "US"))).toEqual(["+12025550181"]);
  });

  it.each([
    [0, false, "Add numbers", null, false],
    [1, false, "Add 1 number", null, true],
    [100, false, "Add 100 numbers", null, true],
    [101, false, "Add 101 numbers", "That is 101 numbers. Add at most 100 at a time.", false],
    [3, true, "Adding…", null, false],
  ])("%i ready (sending %s): %s", (count, sending, label, overLimit, enabled) => {
    expect(addNumbersButton(count, sending)).toEqual({ label, overLimit, enabled });
  });

  it("100 and 101 pasted numbers parse to that many ready", () => {
    const many = (n: number) => Array.from({ length: n }, (_, i) => `+1202555${String(i).padStart(4, "0")}`).join("\n");
    expect(readyNumbers(parsePastedNumbers(many(100), taken, "US"))).toHaveLength(100);
    expect(addNumbersButton(readyNumbers(parsePastedNumbers(many(101), taken, "US")).length, false).enabled).toBe(false);
  });
});

describe("registration line", () => {
  const t = (over: object) => ({ active: true, authKind: "digest" as const, registrationStatus: null, registrationCode: null, registrationDetail: null, ...over });
  it.each([
    ["code and detail", { registrationStatus: "rejected", registrationCode: 403, registrationDetail: "Forbidden" }, "403 · Forbidden", "Rejected"],
    ["only a code", { registrationStatus: "unreachable", registrationCode: 408 }, "408", "Unreachable"],
    ["registering", { registrationStatus: "registering" }, "Asking your carrier now", "Registering"],
    ["registered", { registrationStatus: "registered" }, "Your carrier is holding our registration", "Registered"],
    ["rejected without a code", { registrationStatus: "rejected" }, "Your carrier refused it", "Rejected"],
    ["unreachable", { registrationStatus: "unreachable" }, "No answer from your carrier", "Unreachable"],
    ["no status", {}, "Waiting for your carrier to answer", null],
    ["switched off", { active: false, registrationStatus: "rejected", registrationCode: 403 }, "Switched off, so we are not registering it", null],
  ])("%s", (_name, over, text, tag) => {
    const line = registrationLine(t(over));
    expect([line.text, line.tag?.label ?? null]).toEqual([text, tag]);
  });

  it("offers Retry only on a switched-on, rejected digest trunk", () => {
    expect([canRetry(t({ registrationStatus: "rejected" })), canRetry(t({ registrationStatus: "rejected", active: false })), canRetry(t({ registrationStatus: "registered" })), canRetry({ ...t({ registrationStatus: "rejected" }), authKind: "ip" })]).toEqual([true, false, false, false]);
  });

  it("searches names and termination hosts, case-insensitively", () => {
    const trunks = [{ name: "Carrier One", terminationHost: "sip.one.test" }, { name: "Voice Hub", terminationHost: "sip.HUB.test" }];
    expect(filterTrunks(trunks, " hub").map((x) => x.name)).toEqual(["Voice Hub"]);
    expect(filterTrunks(trunks, "ONE")).toHaveLength(1);
  });
});

describe("desk phone state", () => {
  const NOW = Date.UTC(2026, 0, 1, 12);
  const iso = (ms: number) => new Date(NOW + ms).toISOString();
  it.each([
    ["disabled, though registered", { enabled: false, registrationExpiresAt: iso(60_000) }, "disabled"],
    ["expiry ahead", { enabled: true, registrationExpiresAt: iso(1) }, "online"],
    ["expiry now", { enabled: true, registrationExpiresAt: iso(0) }, "offline"],
    ["expiry past", { enabled: true, registrationExpiresAt: iso(-60_000) }, "offline"],
    ["no expiry", { enabled: true, registrationExpiresAt: null }, "never"],
  ])("%s", (_name, phone, state) => {
    expect(deskPhoneState(phone, NOW)).toBe(state);
  });

  it("is offline since the stored time, else since its expiry, and not while online", () => {
    expect(offlineSince({ registrationExpiresAt: iso(1000), offlineSinceStored: iso(-5) }, NOW)).toBeNull();
    expect(offlineSince({ registrationExpiresAt: iso(-1000), offlineSinceStored: iso(-5) }, NOW)).toBe(iso(-5));
    expect(offlineSince({ registrationExpiresAt: iso(-1000), offlineSinceStored: null }, NOW)).toBe(iso(-1000));
  });

  it("needs a tick only while an expiry lies ahead", () => {
    expect(nextExpiry([{ registrationExpiresAt: iso(-1) }, { registrationExpiresAt: null }], NOW)).toBeNull();
    expect(nextExpiry([{ registrationExpiresAt: iso(9000) }, { registrationExpiresAt: iso(4000) }], NOW)).toBe(NOW + 4000);
  });

  const people = (n: number) => Array.from({ length: n }, (_, i) => ({ user_id: `u${i}`, name: `P${i}` }));
  it.each([
    ["none", [], "nobody yet"],
    ["only you", [{ user_id: "me", name: "Me" }], "you"],
    ["one other", people(1), "P0"],
    ["two and you", [...people(2), { user_id: "me", name: "Me" }], "P0, P1 and you"],
    ["five and you", [{ user_id: "me", name: "Me" }, ...people(5)], "P0, P1, P2, 2 others and you"],
    ["four without you", people(4), "P0, P1, P2 and 1 other"],
  ])("recipients: %s", (_name, list, text) => {
    expect(recipientsText(list, "me")).toBe(text);
  });

  it("sends the switches only when they were touched", () => {
    const draft = { label: "  Front  ", phoneNumberId: "pn", userId: null, enabled: false, alertWhenOffline: true };
    expect(deskPhoneChanges(draft, { enabled: false, alertWhenOffline: false })).toEqual({ label: "Front", phone_number_id: "pn", user_id: null });
    expect(deskPhoneChanges(draft, { enabled: true, alertWhenOffline: false })).toEqual({ label: "Front", phone_number_id: "pn", user_id: null, enabled: false });
  });
});
