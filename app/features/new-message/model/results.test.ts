import { describe, expect, it } from "vitest";
import { buildResults, destinationCount, windowAfterScroll, windowRows, type DialogContact, type ResultRow } from "./results";

const ana = { id: "u1", name: "Ana Ruiz", email: "ana@acme.test", photoUrl: null };
const ben = { id: "u2", name: "Ben Okafor", email: "ben@acme.test", photoUrl: null };
const pat: DialogContact = { id: "c1", title: "Pat Lee", phoneE164: "+14155550101" };
const kim: DialogContact = { id: "c2", title: "Kim Ng", phoneE164: "+14155550102" };

const keys = (rows: readonly ResultRow[]) => rows.map((r) => r.key);

describe("new message results", () => {
  it.each([
    ["a blank query on a texting line", { query: "", channel: "sms", typedNumber: null, contacts: [pat], contactWithTypedNumber: null }, ["prompt", "heading:teammates", "teammate:u1", "teammate:u2", "heading:contacts", "contact:c1"]],
    ["a blank query on WhatsApp lists no teammates", { query: "", channel: "whatsapp", typedNumber: null, contacts: [pat], contactWithTypedNumber: null }, ["prompt", "heading:contacts", "contact:c1"]],
    ["a query matching a teammate's e-mail", { query: "BEN@", channel: "sms", typedNumber: null, contacts: [], contactWithTypedNumber: null }, ["heading:teammates", "teammate:u2"]],
    ["an unsaved typed number comes first", { query: "415 555 0199", channel: "sms", typedNumber: "+14155550199", contacts: [], contactWithTypedNumber: null }, ["number:+14155550199"]],
    ["a contact's number shows the contact, not a number row", { query: "(415) 555-0102", channel: "sms", typedNumber: "+14155550102", contacts: [], contactWithTypedNumber: kim }, ["heading:contacts", "contact:c2"]],
    ["the contact found by search is listed once", { query: "+14155550102", channel: "whatsapp", typedNumber: "+14155550102", contacts: [kim], contactWithTypedNumber: kim }, ["heading:contacts", "contact:c2"]],
    ["nothing matches", { query: "zzz", channel: "sms", typedNumber: null, contacts: [], contactWithTypedNumber: null }, []],
  ] as const)("%s", (_name, input, expected) => {
    expect(keys(buildResults({ ...input, teammates: [ana, ben], contacts: [...input.contacts] }))).toEqual(expected);
  });
});

describe("result window", () => {
  const contacts = Array.from({ length: 45 }, (_, i) => ({ id: `c${i}`, title: `Contact ${i}`, phoneE164: `+1415555${String(1000 + i)}` }));
  const rows = buildResults({ query: "", channel: "whatsapp", typedNumber: null, teammates: [], contacts, contactWithTypedNumber: null });

  it("shows 20, then 40, then 45 while scrolling down, and 20 again at the top", () => {
    const total = destinationCount(rows);
    const seen: number[] = [];
    let limit = 20;
    seen.push(destinationCount(windowRows(rows, limit)));
    const atEnd = (l: number) => ({ scrollTop: l * 50 - 400, scrollHeight: l * 50, clientHeight: 400 });
    limit = windowAfterScroll(limit, total, atEnd(limit));
    seen.push(destinationCount(windowRows(rows, limit)));
    limit = windowAfterScroll(limit, total, atEnd(limit));
    seen.push(destinationCount(windowRows(rows, limit)));
    // No more to add at the very end.
    limit = windowAfterScroll(limit, total, atEnd(limit));
    seen.push(destinationCount(windowRows(rows, limit)));
    limit = windowAfterScroll(limit, total, { scrollTop: 0, scrollHeight: 3000, clientHeight: 400 });
    seen.push(destinationCount(windowRows(rows, limit)));
    expect(seen).toEqual([20, 40, 45, 45, 20]);
  });

  it("keeps a scroll in the middle where it is", () => {
    expect(windowAfterScroll(40, 45, { scrollTop: 900, scrollHeight: 2000, clientHeight: 400 })).toBe(40);
  });

  it("shows a heading only when a shown row follows it", () => {
    const mixed = buildResults({ query: "", channel: "sms", typedNumber: null, teammates: Array.from({ length: 20 }, (_, i) => ({ id: `u${i}`, name: `T${i}`, email: "", photoUrl: null })), contacts, contactWithTypedNumber: null });
    const first = windowRows(mixed, 20);
    expect(first.filter((r) => r.kind === "heading").map((r) => r.key)).toEqual(["heading:teammates"]);
    expect(windowRows(mixed, 21).at(-2)!.key).toBe("heading:contacts");
  });
});
