import { describe, expect, it } from "vitest";
import { Q } from "@nozbe/watermelondb";
import { database } from "../database";
import { useEmptyDatabase } from "../testing";
import type { Contact, TeamUser } from "../models";
import { setStoreClock } from "./clock";
import { deleteByScope, deleteWhere, serverIdSet } from "./deleteWhere";
import { syncContactsFromAPI, deleteContactsByTeam, clearAllContacts } from "../tables/contacts";
import { syncContactNotesFromAPI } from "../tables/contacts";
import { syncTeamUsersFromSync } from "../tables/teamUsers";

useEmptyDatabase();

const contact = (id: string, extra: Record<string, unknown> = {}) => ({
  id,
  team_id: "t1",
  first_name: "Ada",
  last_name: "L",
  phone_e164: `+1555000${id.length}`,
  created_by_user_id: "u1",
  ...extra,
});

const contacts = () => database.get<Contact>("contacts").query().fetch();

describe("upsertFromService", () => {
  it("stores the same id twice in one call as one row with the second record's values", async () => {
    const result = await syncContactsFromAPI([contact("c1", { first_name: "First" }), contact("c1", { first_name: "Second" })]);
    expect(result).toEqual({ newCount: 1, updatedCount: 0 });
    const rows = await contacts();
    expect(rows).toHaveLength(1);
    expect(rows[0]!.firstName).toBe("Second");
    expect(rows[0]!.serverId).toBe("c1");
  });

  it("updates rows found by server id and counts both kinds", async () => {
    await syncContactsFromAPI([contact("c1")]);
    const result = await syncContactsFromAPI([contact("c1", { last_name: "New" }), contact("c2")]);
    expect(result).toEqual({ newCount: 1, updatedCount: 1 });
    expect((await contacts()).map((c) => c.lastName).sort()).toEqual(["L", "New"]);
  });

  it("does nothing for an empty list and skips records without an id", async () => {
    expect(await syncContactsFromAPI([])).toEqual({ newCount: 0, updatedCount: 0 });
    expect(await syncContactsFromAPI([{ first_name: "x" } as never, contact("")])).toEqual({ newCount: 0, updatedCount: 0 });
    expect(await contacts()).toHaveLength(0);
  });

  it("stores missing optional fields as null and service times as text", async () => {
    await syncContactsFromAPI([contact("c1", { created_at: "2024-01-02T03:04:05Z", updated_at: "2024-02-02T00:00:00Z" })]);
    const [row] = await contacts();
    expect(row!.company).toBeNull();
    expect(row!.apiCreatedAt).toBe("2024-01-02T03:04:05Z");
    expect(row!.apiUpdatedAt).toBe("2024-02-02T00:00:00Z");
  });

  it("keeps a local-stamp row's created_at and gives it a new updated_at on update", async () => {
    const restore = setStoreClock(() => 1000);
    await syncContactsFromAPI([contact("c1", { created_at: "2020-01-01T00:00:00Z" })]);
    setStoreClock(() => 5000);
    await syncContactsFromAPI([contact("c1", { created_at: "2020-01-01T00:00:00Z", updated_at: "2021-01-01T00:00:00Z" })]);
    restore();
    const [row] = await contacts();
    expect(row!.createdAt.getTime()).toBe(1000);
    expect(row!.updatedAt.getTime()).toBe(5000);
    expect(row!.syncedAt).toBe(5000);
    expect(row!.apiUpdatedAt).toBe("2021-01-01T00:00:00Z");
  });

  it("writes the record's own times into a dated table, falling back to the store time", async () => {
    const restore = setStoreClock(() => 7000);
    await syncContactNotesFromAPI([
      { id: "n1", contact_id: "c", body: "b", created_at: "2024-01-01T00:00:00Z", updated_at: "2024-01-03T00:00:00Z" },
      { id: "n2", contact_id: "c", body: "b", created_at: "2024-01-01T00:00:00Z" },
      { id: "n3", contact_id: "c", body: "b" },
    ]);
    restore();
    const rows = await database.get("contact_notes").query(Q.sortBy("server_id")).fetch();
    const times = rows.map((r) => [r._getRaw("created_at"), r._getRaw("updated_at")]);
    const jan1 = Date.parse("2024-01-01T00:00:00Z");
    expect(times).toEqual([
      [jan1, Date.parse("2024-01-03T00:00:00Z")],
      [jan1, jan1],
      [7000, 7000],
    ]);
  });
});

describe("deleteWhere and scoped deletes", () => {
  it("deletes by scope and never turns a missing scope id into a whole-table delete", async () => {
    await syncContactsFromAPI([contact("c1"), contact("c2", { team_id: "t2" })]);
    for (const missing of [undefined, null, ""]) {
      expect(await deleteContactsByTeam(missing)).toBe(0);
      expect(await deleteByScope("contacts", "x", "team_id", missing)).toBe(0);
    }
    expect(await contacts()).toHaveLength(2);
    expect(await deleteContactsByTeam("t2")).toBe(1);
    expect((await contacts()).map((c) => c.serverId)).toEqual(["c1"]);
  });

  it("deletes the whole table without conditions (clear all) and yields the count", async () => {
    await syncContactsFromAPI([contact("c1"), contact("c2")]);
    expect(await clearAllContacts()).toBe(2);
    expect(await deleteWhere("contacts", "again", [])).toBe(0);
  });

  it("lists the server ids of a table", async () => {
    await syncTeamUsersFromSync([{ id: "m1", user_id: "u1", email: "a@x" }, { id: "m2", user_id: "u2", email: "b@x" }]);
    expect(await serverIdSet("team_users")).toEqual(new Set(["m1", "m2"]));
    expect((await database.get<TeamUser>("team_users").query().fetch()).every((u) => u.apiJoinedAt === null)).toBe(true);
  });
});
