import { describe, expect, it } from "vitest";
import { act, renderHook, waitFor } from "@testing-library/react";
import { Q } from "@nozbe/watermelondb";
import { NEVER } from "rxjs";
import { database } from "../database";
import { useEmptyDatabase } from "../testing";
import type { Contact } from "../models";
import { syncContactsFromAPI } from "../tables/contacts";
import { usePagedRecords } from "./usePagedRecords";
import { pagedCacheKeys, writePagedCache } from "./pagedCache";
import { bumpDatabaseGeneration } from "./generation";

useEmptyDatabase();

async function seed(n: number) {
  await syncContactsFromAPI(
    Array.from({ length: n }, (_, i) => ({ id: `c${String(i).padStart(3, "0")}`, team_id: "t", phone_e164: `+1${i}` })),
  );
}

const build = (limit: number) =>
  database.get<Contact>("contacts").query(Q.sortBy("server_id", Q.asc), Q.take(limit)).observe();

describe("usePagedRecords", () => {
  it("pages 45 rows 20 at a time without skipping a page on a double loadMore", async () => {
    await seed(45);
    const { result } = renderHook(() => usePagedRecords("contacts:all", build, 20));
    await waitFor(() => expect(result.current.records).toHaveLength(20));
    expect(result.current.hasMore).toBe(true);
    expect(result.current.loaded).toBe(true);

    act(() => {
      result.current.loadMore();
      result.current.loadMore();
    });
    await waitFor(() => expect(result.current.records).toHaveLength(40));
    expect(result.current.hasMore).toBe(true);

    act(() => result.current.loadMore());
    await waitFor(() => expect(result.current.records).toHaveLength(45));
    expect(result.current.hasMore).toBe(false);
    act(() => result.current.loadMore());
    expect(result.current.records).toHaveLength(45);
  });

  it("shrinks a window of 80 to 40 when the last visible row is index 5, and never grows it", async () => {
    await seed(100);
    const { result } = renderHook(() => usePagedRecords("contacts:shrink", build, 20));
    for (const size of [40, 60, 80]) {
      await waitFor(() => expect(result.current.hasMore).toBe(true));
      await waitFor(() => expect(result.current.records.length).toBe(size - 20));
      act(() => result.current.loadMore());
      await waitFor(() => expect(result.current.records).toHaveLength(size));
    }
    act(() => result.current.onVisibleEndChange(75));
    expect(result.current.records).toHaveLength(80);
    act(() => result.current.onVisibleEndChange(5));
    await waitFor(() => expect(result.current.records).toHaveLength(40));
  });

  it("starts a key from its cached rows, read at one page", () => {
    writePagedCache("contacts:cached", Array.from({ length: 50 }, (_, i) => ({ i })));
    const { result } = renderHook(() => usePagedRecords("contacts:cached", () => NEVER, 20));
    expect(result.current.records).toHaveLength(20);
    expect(result.current.hasMore).toBe(true);
    expect(result.current.loaded).toBe(true);
  });

  it("goes back to one page when the key changes", async () => {
    await seed(30);
    const { result, rerender } = renderHook(({ k }) => usePagedRecords(k, build, 20), { initialProps: { k: "contacts:a" } });
    await waitFor(() => expect(result.current.hasMore).toBe(true));
    act(() => result.current.loadMore());
    await waitFor(() => expect(result.current.records).toHaveLength(30));
    rerender({ k: "contacts:b" });
    await waitFor(() => expect(result.current.records).toHaveLength(20));
    expect(result.current.hasMore).toBe(true);
  });

  it("yields no rows without a key", () => {
    const { result } = renderHook(() => usePagedRecords(null, build));
    expect(result.current.records).toEqual([]);
    expect(result.current.hasMore).toBe(false);
  });
});

describe("paged-query cache", () => {
  it("holds the 8 newest keys and empties on a generation bump", () => {
    for (let i = 0; i < 10; i++) writePagedCache(`k${i}`, []);
    writePagedCache("k3", []);
    expect(pagedCacheKeys()).toEqual(["k2", "k4", "k5", "k6", "k7", "k8", "k9", "k3"]);
    bumpDatabaseGeneration();
    expect(pagedCacheKeys()).toEqual([]);
  });
});
