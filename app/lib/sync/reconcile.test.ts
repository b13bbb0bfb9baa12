import { Q, type Model } from "@nozbe/watermelondb";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { database } from "../db";
import { useEmptyDatabase } from "../db/testing";
import { bucketDetail, bucketSummaries, recordHashes, xorHashes } from "./hashStore";
import { captureConsole, settle, syncHarness } from "./testing";

useEmptyDatabase();

let logs: string[];
beforeEach(() => {
  logs = captureConsole();
});
afterEach(() => vi.restoreAllMocks());

const hashed = (id: string, hash: string, team = "t1") => ({
  entity: "contact",
  change_type: "upsert",
  entity_id: id,
  hash,
  payload: { id, team_id: team },
});

describe("the hash store", () => {
  it("summarises a bucket as its count and the XOR of its hashes", async () => {
    await recordHashes(
      ["000000000000000f", "00000000000000f0", "0000000000000f00"].map((hash, i) => ({
        entity: "contact",
        scopeToken: "team:t1",
        serverId: `c${i}`,
        hash,
      })),
    );
    expect(await bucketSummaries()).toEqual([{ entity: "contact", scope_token: "team:t1", count: 3, xor: "0000000000000fff" }]);
  });

  it.each([
    [["ffffffffffffffff", "0000000000000001"], "fffffffffffffffe"],
    [["8000000000000000"], "8000000000000000"],
    [["ABCDEF0123456789", "abcdef0123456789"], "0000000000000000"],
    [[], "0000000000000000"],
  ])("xor of %j is %s", (hashes, expected) => {
    expect(xorHashes(hashes)).toBe(expected);
  });

  it("keeps the last hash of a row, moves it to its new bucket and refuses text that is not 16 hex digits", async () => {
    await recordHashes([
      { entity: "contact", scopeToken: "team:a", serverId: "c1", hash: "0000000000000001" },
      { entity: "contact", scopeToken: "team:a", serverId: "c2", hash: "not-hex-at-all!!" },
    ]);
    await recordHashes([{ entity: "contact", scopeToken: "team:b", serverId: "c1", hash: "0000000000000002" }]);
    expect(await bucketDetail("contact", "team:a")).toEqual([]);
    expect(await bucketDetail("contact", "team:b")).toEqual([{ id: "c1", hash: "0000000000000002" }]);
    expect(await database.get<Model>("sync_hashes").query(Q.where("server_id", "c2")).fetchCount()).toBe(0);
  });

  it("leaves out an unreadable stored hash instead of failing every summary", async () => {
    await database.write(() =>
      database.get<Model>("sync_hashes").create((r) => {
        r._setRaw("entity", "contact");
        r._setRaw("scope_token", "team:t1");
        r._setRaw("server_id", "bad");
        r._setRaw("hash", "zz");
      }),
    );
    await recordHashes([{ entity: "contact", scopeToken: "team:t1", serverId: "ok", hash: "0000000000000003" }]);
    expect(await bucketSummaries()).toEqual([{ entity: "contact", scope_token: "team:t1", count: 1, xor: "0000000000000003" }]);
  });
});

describe("reconcile over the page socket", () => {
  it("sends at most one summary every five minutes, and none while nothing is stored", async () => {
    const h = syncHarness();
    h.start();
    const ws = await h.connect();
    await h.frame(ws, { cursor: "c0" });
    expect(h.sentOf(ws, "history_sync_reconcile_summary")).toHaveLength(0);
    expect(logs.some((l) => l.includes("reconcile: nothing stored to summarize — skipping"))).toBe(true);

    await h.frame(ws, { cursor: "c1", changes: [hashed("a", "00000000000000aa")] });
    expect(h.sentOf(ws, "history_sync_reconcile_summary")).toEqual([
      expect.objectContaining({ buckets: [{ entity: "contact", scope_token: "team:t1", count: 1, xor: "00000000000000aa" }] }),
    ]);
    await h.advance(299_000);
    await h.frame(ws, { cursor: "c2", changes: [hashed("b", "00000000000000bb")] });
    expect(h.sentOf(ws, "history_sync_reconcile_summary")).toHaveLength(1);
    await h.advance(1_000);
    await h.frame(ws, { cursor: "c3" });
    expect(h.sentOf(ws, "history_sync_reconcile_summary")).toHaveLength(2);
  });

  it("answers a digest with the drifted buckets' rows and applies the repair changes", async () => {
    const h = syncHarness();
    h.start();
    const ws = await h.connect();
    await h.frame(ws, { cursor: "c1", changes: [hashed("a", "000000000000000a"), hashed("z", "000000000000000f", "t2")] });

    ws.receive({ type: "history_sync_reconcile_digest", seq: 2, drifted: [] });
    await h.connection.whenIdle();
    expect(h.sentOf(ws, "history_sync_reconcile")).toHaveLength(0);
    expect(logs.some((l) => l.includes("reconcile: no drift — client in sync"))).toBe(true);

    ws.receive({ type: "history_sync_reconcile_digest", seq: 3, drifted: [{ entity: "contact", scope_token: "team:t1" }] });
    await h.connection.whenIdle();
    expect(h.sentOf(ws, "history_sync_reconcile")).toEqual([
      expect.objectContaining({
        buckets: [{ entity: "contact", scope_token: "team:t1", rows: [{ id: "a", hash: "000000000000000a" }] }],
      }),
    ]);

    ws.receive({ type: "history_sync_reconcile_result", seq: 4, done: false, changes: [hashed("b", "000000000000000b")] });
    await h.connection.whenIdle();
    expect(logs.some((l) => l.includes("reconcile: applied repair frame"))).toBe(true);
    expect(logs.some((l) => l.includes("reconcile: converged"))).toBe(false);

    ws.receive({ type: "history_sync_reconcile_result", seq: 5, done: true, changes: [{ entity: "contact", change_type: "delete", entity_id: "a" }] });
    await h.connection.whenIdle();
    await settle();
    expect(logs.some((l) => l.includes("reconcile: converged"))).toBe(true);
    const ids = (await database.get<Model>("contacts").query().unsafeFetchRaw()).map((r) => (r as { server_id: string }).server_id).sort();
    expect(ids).toEqual(["b", "z"]);
    expect(await bucketDetail("contact", "team:t1")).toEqual([{ id: "b", hash: "000000000000000b" }]);
    // A repair never stores or acknowledges a cursor.
    expect(h.sentOf(ws, "history_sync_ack").map((f) => f.cursor)).toEqual(["c1"]);
  });
});
