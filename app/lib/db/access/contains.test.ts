import { describe, expect, it } from "vitest";
import { Q } from "@nozbe/watermelondb";
import { database } from "../database";
import { useEmptyDatabase } from "../testing";
import type { Contact } from "../models";
import { syncContactsFromAPI } from "../tables/contacts";
import { contains } from "./contains";

useEmptyDatabase();

const people = [
  { id: "uk", first_name: "Uma", last_name: "", phone_e164: "+442079460958", company: "(555) Ltd" },
  { id: "us", first_name: "Sam", last_name: "", phone_e164: "+15550100201", company: "a.b Works" },
  { id: "dot", first_name: "Dot", last_name: "", phone_e164: "+15550100202", company: "axb" },
  { id: "pct", first_name: "Per", last_name: "", phone_e164: "+15550100203", company: "50% off" },
  { id: "und", first_name: "Una", last_name: "", phone_e164: "+15550100204", company: "o_k corp" },
  { id: "ok", first_name: "Oke", last_name: "", phone_e164: "+15550100205", company: "ok corp" },
];

const ids = (rows: readonly Contact[]) => rows.map((r) => r.serverId).sort();

describe("contains", () => {
  // Each query is taken literally: no regex syntax, no like wildcards.
  const cases: Array<[string, string, string[]]> = [
    ["+44", "phone_e164", ["uk"]],
    ["(555", "company", ["uk"]],
    ["a.b", "company", ["us"]],
    ["50%", "company", ["pct"]],
    ["o_k", "company", ["und"]],
    ["OK CORP", "company", ["ok"]],
  ];

  it.each(cases)("%s in %s matches only the literal text, in a fetch and in an observed query", async (query, column, expected) => {
    const query$ = () => database.get<Contact>("contacts").query(Q.where(column, contains(query)));
    // Observed before the rows arrive, so the live matcher decides on the new rows.
    const seen: Contact[][] = [];
    const subscription = query$().observe().subscribe((rows) => seen.push(rows));
    await syncContactsFromAPI(people);
    await new Promise((r) => setTimeout(r, 20));
    subscription.unsubscribe();
    expect(ids(await query$().fetch())).toEqual(expected);
    expect(ids(seen.at(-1) ?? [])).toEqual(expected);
  });
});
