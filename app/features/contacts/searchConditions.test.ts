import { describe, expect, it } from "vitest";
import { Q } from "@nozbe/watermelondb";
import { database, syncContactsFromAPI, type Contact } from "../../lib/db";
import { useEmptyDatabase } from "../../lib/db/testing";
import { contactSearchConditions } from "./searchConditions";

useEmptyDatabase();

describe("contactSearchConditions", () => {
  it.each([
    ["", ["ada", "ann", "max", "paren"]],
    ["ann", ["ann"]],
    ["ada king", ["ada"]],
    ["king", ["ada"]],
    ["+44", ["ann"]],
    ["(0", ["paren"]],
    ["a.", []],
  ])("%j finds %j, sorted, deleted ones left out", async (query, ids) => {
    await syncContactsFromAPI([
      { id: "max", first_name: "Max", last_name: "Born", phone_e164: "+15550100203" },
      { id: "ann", first_name: "Ann", last_name: "Lee", phone_e164: "+442079460958" },
      { id: "ada", first_name: "Ada", last_name: "King Byron", phone_e164: "+15550100201" },
      { id: "paren", first_name: "Pat", last_name: "", company: "Acme (0) Ltd", phone_e164: "+15550100205" },
      { id: "gone", first_name: "Annie", last_name: "", phone_e164: "+15550100209", is_deleted: true },
    ]);
    const rows = await database.get<Contact>("contacts").query(...(contactSearchConditions(query) as Q.Clause[])).fetch();
    expect(rows.map((r) => r.serverId)).toEqual(ids);
  });
});
