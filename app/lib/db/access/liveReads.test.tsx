import { describe, expect, it } from "vitest";
import { act, renderHook, waitFor } from "@testing-library/react";
import { Q } from "@nozbe/watermelondb";
import { database } from "../database";
import { useEmptyDatabase } from "../testing";
import type { Contact } from "../models";
import { syncContactsFromAPI } from "../tables/contacts";
import { syncCallLogsFromAPI } from "../tables/callHistory";
import { useObservableCount, useObservableRecords } from "./useObservableRecords";
import { createTableStore, useTableStore } from "./tableStore";
import { observeAllColumns } from "./observe";
import { wipeLocalDatabase } from "./wipe";
import { getDatabaseGeneration, onDatabaseReset } from "./generation";
import { getSyncCursor, setSyncCursor } from "../syncCursor";
import { tableDefinitions } from "../schema";

useEmptyDatabase();

const contactsOfTeam = (team: string) =>
  observeAllColumns(database.get<Contact>("contacts").query(Q.where("team_id", team)));
const seed = () =>
  syncContactsFromAPI([
    { id: "a", team_id: "t1", phone_e164: "+1" },
    { id: "b", team_id: "t2", phone_e164: "+2" },
  ]);

describe("useObservableRecords / useObservableCount", () => {
  it("yields nothing, loaded, without a key", () => {
    const { result } = renderHook(() => useObservableRecords(null, contactsOfTeam));
    expect(result.current).toEqual({ records: [], loaded: true });
    const count = renderHook(() => useObservableCount("", () => database.get("contacts").query().observeCount()));
    expect(count.result.current).toEqual({ count: 0, loaded: true });
  });

  it("follows the key and keeps the previous rows visible until the new ones arrive", async () => {
    await seed();
    const { result, rerender } = renderHook(({ k }) => useObservableRecords(k, contactsOfTeam), { initialProps: { k: "t1" } });
    await waitFor(() => expect(result.current.loaded).toBe(true));
    expect(result.current.records.map((c) => c.serverId)).toEqual(["a"]);
    rerender({ k: "t2" });
    await waitFor(() => expect(result.current.records.map((c) => c.serverId)).toEqual(["b"]));
    expect(result.current.loaded).toBe(true);
  });

  it("does not subscribe again when only the build function changes", async () => {
    await seed();
    let builds = 0;
    const { rerender, result } = renderHook(() =>
      useObservableRecords("t1", (k) => {
        builds += 1;
        return contactsOfTeam(k);
      }),
    );
    await waitFor(() => expect(result.current.loaded).toBe(true));
    rerender();
    rerender();
    expect(builds).toBe(1);
  });

  it("counts live", async () => {
    const { result } = renderHook(() => useObservableCount("all", () => database.get("contacts").query().observeCount(false)));
    await waitFor(() => expect(result.current.loaded).toBe(true));
    await act(() => seed());
    await waitFor(() => expect(result.current.count).toBe(2));
  });
});

describe("wipe at sign-out", () => {
  it("empties every table and the cursor, and live reads start over with no rows", async () => {
    await seed();
    await syncCallLogsFromAPI([{ id: "k", direction: "incoming", time: "now" }]);
    await setSyncCursor("cursor-1");
    const { result } = renderHook(() => useObservableRecords("t1", contactsOfTeam));
    await waitFor(() => expect(result.current.records).toHaveLength(1));

    const seen: boolean[] = [];
    const stop = onDatabaseReset(() => seen.push(true));
    const generation = getDatabaseGeneration();
    let caughtUpReset = 0;
    // The live read must let go before the reset; the generation bump makes it subscribe again.
    await act(async () => {
      await wipeLocalDatabase(() => (caughtUpReset += 1));
    });
    stop();

    expect(getDatabaseGeneration()).toBe(generation + 1);
    expect(seen).toEqual([true]);
    expect(caughtUpReset).toBe(1);
    await waitFor(() => expect(result.current).toMatchObject({ records: [], loaded: true }));
    for (const { name } of tableDefinitions) expect(await database.get(name).query().fetchCount(), name).toBe(0);
    expect(await getSyncCursor()).toBeNull();
  });
});

describe("table store", () => {
  it("starts with its first subscriber and starts over after a wipe", async () => {
    await seed();
    const store = createTableStore<Contact>("contacts", ["first_name"]);
    expect(store.getSnapshot()).toEqual({ records: [], loaded: false });
    const { result } = renderHook(() => useTableStore(store));
    await waitFor(() => expect(result.current.records).toHaveLength(2));
    expect(result.current.loaded).toBe(true);
    await act(() => wipeLocalDatabase());
    await waitFor(() => expect(result.current).toEqual({ records: [], loaded: true }));
  });
});
