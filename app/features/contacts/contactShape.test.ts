import { describe, expect, it } from "vitest";
import { addressSummary, contactNamesMap, filterPicker, matchesSearch, pickerEntry, splitName, type Contact } from "./contactShape";

const row = (firstName: string, lastName: string, phoneE164: string, isDeleted = false) => ({ firstName, lastName, phoneE164, isDeleted });

describe("contactNamesMap", () => {
  it.each([
    ["a named contact", [row("Ada", "Lovell", "+1")], [["+1", "Ada Lovell"]]],
    ["no first or last name leaves the number out", [row("", " ", "+1")], []],
    ["a deleted contact is left out", [row("Ada", "", "+1", true)], []],
    ["the later of two with one number wins", [row("Ada", "", "+1"), row("Grace", "Holloway", "+1")], [["+1", "Grace Holloway"]]],
    ["a name is trimmed", [row("  Ada", "", "+1")], [["+1", "Ada"]]],
  ])("%s", (_, rows, expected) => {
    expect([...contactNamesMap(rows)]).toEqual(expected);
  });
});

describe("the picker", () => {
  const entries = [
    pickerEntry({ id: "a", firstName: "Ada", lastName: "Lovell", phoneE164: "+442079460958" }),
    pickerEntry({ id: "b", firstName: "", lastName: "", phoneE164: "+15550100202" }),
    pickerEntry({ id: "c", firstName: "", lastName: "", phoneE164: "" }),
  ];

  it("titles an entry by its name, else its number, else Unknown contact", () => {
    expect(entries.map((e) => e.title)).toEqual(["Ada Lovell", "+15550100202", "Unknown contact"]);
  });

  it.each([
    ["", ["a", "b", "c"]],
    ["love", ["a"]],
    ["20 7946", ["a"]],
    // A national prefix is not part of the stored number.
    ["020 7946", []],
    ["(555) 010-0202", ["b"]],
    ["+44 20", ["a"]],
    ["555.0100", ["b"]],
    // Letters mixed in make it a text query: no digit match.
    ["555x", []],
    ["unknown", ["c"]],
  ])("%j matches %j", (query, ids) => {
    expect(filterPicker(entries, query).map((e) => e.id)).toEqual(ids);
  });
});

describe("splitName", () => {
  it.each([
    ["Ada", { firstName: "Ada", lastName: "" }],
    ["  Ada   King    Lovell ", { firstName: "Ada", lastName: "King Lovell" }],
    ["", { firstName: "", lastName: "" }],
  ])("%j", (typed, expected) => expect(splitName(typed)).toEqual(expected));
});

describe("the page's search and the address line", () => {
  const c = { name: "Ada Lovell", company: "Engines", email: "ada@x.test", phoneE164: "+15550100201" } as Contact;
  it.each([
    ["  LOVE ", true],
    ["engines", true],
    ["@x.test", true],
    ["0100201", true],
    ["babbage", false],
  ])("%j → %s", (q, hit) => expect(matchesSearch(c, q)).toBe(hit));

  it("joins the filled address parts, state and postal code by a space", () => {
    expect(addressSummary({ addressStreet: "1 Main St", addressCity: null, addressState: "CA", addressPostalCode: "94016", addressCountry: " " })).toBe("1 Main St, CA 94016");
    expect(addressSummary({ addressStreet: null, addressCity: null, addressState: null, addressPostalCode: null, addressCountry: null })).toBe("");
  });
});
