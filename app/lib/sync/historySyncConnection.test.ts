import { Q, type Model } from "@nozbe/watermelondb";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { database, getSyncCursor } from "../db";
import { useEmptyDatabase } from "../db/testing";
import { currentUserStore } from "../stores/current-user-store";
import type { SyncEntity } from "./entities";
import { nudgeOnOnline } from "./startHistorySync";
import { captureConsole, settle, syncHarness } from "./testing";

useEmptyDatabase();

let logs: string[];
beforeEach(() => {
  logs = captureConsole();
});
afterEach(() => {
  vi.restoreAllMocks();
  currentUserStore.getState().setUserId(null);
});

const serverIds = async (table: string, ...conditions: Q.Clause[]) =>
  ((await database.get<Model>(table).query(...conditions).unsafeFetchRaw()) as { server_id: string }[]).map((r) => r.server_id).sort();

const contact = (id: string, team = "t1", hash?: string) => ({
  entity: "contact",
  change_type: "upsert",
  entity_id: id,
  payload: { id, team_id: team, first_name: id },
  ...(hash ? { hash } : {}),
});
const del = (entity: string, id: string) => ({ entity, change_type: "delete", entity_id: id });
const wipe = (entity: string, selector: string) => ({ entity, change_type: "delete", selector });

describe("history sync: connecting and catching up", () => {
  it("polls without a cursor, applies the final frame, stores and acknowledges its cursor", async () => {
    const h = syncHarness();
    h.start();
    const ws = await h.connect("user-7");
    expect(currentUserStore.getState().userId).toBe("user-7");
    expect(h.sentOf(ws, "history_sync_poll")).toEqual([
      expect.objectContaining({ cursor: null, cause: "sign_in", wants: ["foreground"], traceparent: expect.stringMatching(/^00-/) }),
    ]);
    await h.frame(ws, { cursor: "c1", changes: [contact("ct1")] });
    expect(await getSyncCursor()).toBe("c1");
    expect(h.sentOf(ws, "history_sync_ack")).toEqual([expect.objectContaining({ cursor: "c1" })]);
    expect(h.connection.getInitialCatchUpDone()).toBe(true);
    expect(h.statuses.map((s) => s.phase)).toEqual(["connecting", "catchingUp", "live"]);
    expect(logs.some((l) => l.includes("first history sync complete"))).toBe(true);
  });

  it("a done frame with more to come stores its cursor but keeps the pass open", async () => {
    const h = syncHarness();
    h.start();
    const ws = await h.connect();
    await h.frame(ws, { cursor: "c1", done: true, has_more: true, changes: [contact("a")] });
    expect(await getSyncCursor()).toBe("c1");
    expect(h.sentOf(ws, "history_sync_ack")).toHaveLength(1);
    expect(h.connection.getInitialCatchUpDone()).toBe(true);
    expect(logs.some((l) => l.includes("first history sync complete"))).toBe(false);
    await h.frame(ws, { cursor: "c2", changes: [contact("b")] });
    expect(logs.filter((l) => l.includes("first history sync complete"))).toHaveLength(1);
    expect(await serverIds("contacts")).toEqual(["a", "b"]);
  });

  it("a frame that is not done is applied without storing a cursor", async () => {
    const h = syncHarness();
    h.start();
    const ws = await h.connect();
    await h.frame(ws, { cursor: "c1", done: false, changes: [contact("a")] });
    expect(await getSyncCursor()).toBeNull();
    expect(h.sentOf(ws, "history_sync_ack")).toHaveLength(0);
    expect(await serverIds("contacts")).toEqual(["a"]);
  });

  it("polls with the stored cursor after a wipe of the catch-up flag", async () => {
    const h = syncHarness();
    h.start();
    const ws = await h.connect();
    await h.frame(ws, { cursor: "c9" });
    h.connection.resetInitialCatchUp();
    expect(h.connection.getInitialCatchUpDone()).toBe(false);
    h.connection.pollNow();
    await settle();
    expect(h.sentOf(ws, "history_sync_poll").at(-1)).toMatchObject({ cursor: "c9" });
  });
});

describe("history sync: applying a frame's changes", () => {
  // Whatever their place in the frame: every wipe, then every upsert, then
  // every delete. The hashes follow the rows.
  it.each([
    ["an upsert then a delete of one contact", [contact("x", "t1", "000000000000000a"), del("contact", "x")], ["old", "other"], ["old", "other"]],
    ["a delete then an upsert of one contact", [del("contact", "x"), contact("x", "t1", "000000000000000a")], ["old", "other"], ["old", "other"]],
    ["a team wipe listed after the team's new rows", [contact("new1", "t1", "0000000000000001"), wipe("contact", "team:t1")], ["new1", "other"], ["new1", "other"]],
    [
      "a team wipe between the team's new rows",
      [contact("new1", "t1", "0000000000000001"), wipe("contact", "team:t1"), contact("new2", "t1", "0000000000000002")],
      ["new1", "new2", "other"],
      ["new1", "new2", "other"],
    ],
    ["a team wipe before the team's new rows", [wipe("contact", "team:t1"), contact("new3"), contact("new4")], ["new3", "new4", "other"], ["other"]],
  ])("%s", async (_name, changes, rows, hashes) => {
    const h = syncHarness();
    h.start();
    const ws = await h.connect();
    await h.frame(ws, {
      changes: [contact("x", "t1", "00000000000000f1"), contact("old", "t1", "00000000000000f2"), contact("other", "t2", "00000000000000f3")],
    });
    await h.frame(ws, { changes });
    expect(await serverIds("contacts")).toEqual(rows);
    expect(await serverIds("sync_hashes")).toEqual(hashes);
  });

  it('a call-log "user:" wipe removes internal calls only', async () => {
    const h = syncHarness();
    h.start();
    const ws = await h.connect();
    const call = (id: string, kind: string) => ({
      entity: "call_log",
      change_type: "upsert",
      entity_id: id,
      payload: { id, kind, direction: "outbound", created_at: "2024-01-01T00:00:00Z", to_number: { normal: "+15550100" } },
    });
    await h.frame(ws, { changes: [call("pstn1", "pstn"), call("int1", "internal"), call("int2", "internal")] });
    await h.frame(ws, { changes: [wipe("call_log", "user:someone-else")] });
    expect(await serverIds("call_history")).toEqual(["pstn1"]);
  });

  it("a reset frame empties the tables, the hashes and the profile before its own changes", async () => {
    const h = syncHarness();
    h.start();
    const ws = await h.connect();
    await h.frame(ws, {
      changes: [
        { ...contact("a"), hash: "000000000000000a" },
        { entity: "profile", change_type: "upsert", entity_id: "u1", payload: { full_name: "Ada" }, hash: "000000000000000b" },
        { entity: "ring_tone", change_type: "upsert", entity_id: "rt1", payload: { id: "rt1", name: "Bell", url: "u" } },
      ],
    });
    expect(await serverIds("sync_hashes")).toEqual(["a", "u1"]);
    await h.frame(ws, { reset: true, cursor: "after-reset", changes: [contact("b")] });
    expect(await serverIds("contacts")).toEqual(["b"]);
    expect(await serverIds("ring_tones")).toEqual([]);
    expect(await database.get<Model>("user_profile").query().fetchCount()).toBe(0);
    expect(await database.get<Model>("sync_hashes").query().fetchCount()).toBe(0);
    expect(await getSyncCursor()).toBe("after-reset");
  });

  it("an unknown entity is warned about once per page and never fails the frame", async () => {
    const h = syncHarness();
    h.start();
    const ws = await h.connect();
    const future = { entity: "hologram", change_type: "upsert", entity_id: "h1", payload: { id: "h1" } };
    await h.frame(ws, { cursor: "c1", changes: [future, future, contact("a")] });
    await h.frame(ws, { cursor: "c2", changes: [future] });
    expect(await serverIds("contacts")).toEqual(["a"]);
    expect(await getSyncCursor()).toBe("c2");
    expect(logs.filter((l) => l.startsWith("warn") && l.includes("unknown sync entity — ignoring"))).toHaveLength(1);
    expect(h.connection.applyRetries).toBe(0);
  });

  it("keeps no hash for a row whose scope id is missing", async () => {
    const h = syncHarness();
    h.start();
    const ws = await h.connect();
    await h.frame(ws, {
      changes: [{ entity: "contact", change_type: "upsert", entity_id: "n1", payload: { id: "n1" }, hash: "0000000000000001" }],
    });
    expect(await serverIds("contacts")).toEqual(["n1"]);
    expect(await database.get<Model>("sync_hashes").query().fetchCount()).toBe(0);
  });
});

describe("history sync: failures", () => {
  const boom: SyncEntity = {
    name: "boom",
    table: null,
    scopes: [],
    scopeToken: () => null,
    store: async () => {
      throw new Error("disk full");
    },
  };

  it("backs off 1, 2, 4, 8 and 16 s after apply failures, halts on the sixth, and reconnectNow restarts", async () => {
    const h = syncHarness({ entities: () => [boom] });
    h.start();
    const failing = { changes: [{ entity: "boom", change_type: "upsert", entity_id: "b", payload: {} }] };
    for (const delay of [1_000, 2_000, 4_000, 8_000, 16_000]) {
      const ws = await h.connect();
      await h.frame(ws, failing);
      expect(h.connection.state).toBe("backingOff");
      const count = h.sockets.length;
      await h.advance(delay - 1);
      expect(h.sockets.length).toBe(count);
      await h.advance(1);
      expect(h.sockets.length).toBe(count + 1);
    }
    const ws = await h.connect();
    expect(h.sentOf(ws, "history_sync_poll")[0]).toMatchObject({ cause: "retry" });
    await h.frame(ws, failing);
    expect(h.connection.state).toBe("halted");
    expect(h.status.get()).toEqual({ phase: "halted" });
    expect(logs.some((l) => l.includes("exhausted apply retries — halting until next start"))).toBe(true);
    await h.advance(60_000);
    const count = h.sockets.length;
    expect(count).toBe(6);

    h.connection.reconnectNow();
    expect(h.sockets.length).toBe(7);
    const again = await h.connect();
    expect(h.sentOf(again, "history_sync_poll")[0]).toMatchObject({ cause: "refresh" });
  });

  it("waits 30 s after the socket gives up, and a network nudge reopens at once", async () => {
    const h = syncHarness();
    h.start();
    h.last().fail();
    for (const delay of [1_000, 2_000, 4_000, 8_000, 16_000]) {
      await h.advance(delay);
      h.last().fail();
    }
    expect(h.status.get()).toEqual({ phase: "waiting", retryAt: h.clock.now() + 30_000 });
    expect(h.connection.state).toBe("backingOff");
    const count = h.sockets.length;
    const events = new EventTarget();
    nudgeOnOnline(h.connection, events as unknown as Window);
    events.dispatchEvent(new Event("online"));
    expect(h.sockets.length).toBe(count + 1);
    const ws = await h.connect();
    expect(h.sentOf(ws, "history_sync_poll")[0]).toMatchObject({ cause: "network" });
  });

  it("stops and hands over to the sign-in page when the service refuses the token", async () => {
    const h = syncHarness();
    const refused = vi.fn();
    h.connection.setAuthFailureHandler(refused);
    h.start();
    h.last().open();
    h.last().serverClose(4002, "auth_failed");
    expect(refused).toHaveBeenCalledOnce();
    expect(h.connection.state).toBe("stopped");
    expect(h.status.get()).toEqual({ phase: "stopped" });
  });

  it("stops when nobody is signed in, and frames queued before still do nothing", async () => {
    const h = syncHarness();
    h.start();
    const ws = await h.connect();
    ws.receive({ type: "history_sync_frame", seq: 1, cursor: "late", done: true, has_more: false, changes: [contact("late")] });
    h.connection.setSignedIn(false);
    await h.connection.whenIdle();
    expect(await serverIds("contacts")).toEqual([]);
    expect(await getSyncCursor()).toBeNull();
    expect(h.status.get()).toEqual({ phase: "stopped" });
    expect(ws.closedWith).not.toBeNull();
  });
});

describe("history sync: sends", () => {
  it("sends typing and ask messages only while connected", async () => {
    const h = syncHarness();
    expect(h.connection.sendTyping("cv1")).toBe(false);
    h.start();
    const ws = await h.connect();
    expect(h.connection.sendTyping("cv1")).toBe(true);
    expect(h.connection.sendTyping("cv1", true)).toBe(true);
    expect(h.connection.sendAsk("th1", "hello")).toBe(true);
    expect(h.sentOf(ws, "typing")).toEqual([
      expect.objectContaining({ conversation_id: "cv1", stopped: false }),
      expect.objectContaining({ conversation_id: "cv1", stopped: true }),
    ]);
    expect(h.sentOf(ws, "ask_send")[0]).toMatchObject({ thread_id: "th1", text: "hello", time_zone: expect.any(String) });
  });

  it("whenIdleWithin waits for the queued applies, but no longer than its time", async () => {
    let release!: () => void;
    const slow: SyncEntity = {
      name: "slow",
      table: null,
      scopes: [],
      scopeToken: () => null,
      store: () => new Promise<void>((resolve) => (release = resolve)),
    };
    const h = syncHarness({ entities: () => [slow] });
    expect(await h.connection.whenIdleWithin(1_000)).toBe(true);
    h.start();
    const ws = await h.connect();
    ws.receive({ type: "history_sync_frame", seq: 1, cursor: "c", done: true, has_more: false, changes: [{ entity: "slow", change_type: "upsert", payload: {} }] });
    await settle();
    const waited = h.connection.whenIdleWithin(1_000);
    h.clock.advance(1_000);
    expect(await waited).toBe(false);
    const idle = h.connection.whenIdle();
    release();
    await idle;
    expect(await h.connection.whenIdleWithin(1_000)).toBe(true);
  });
});
