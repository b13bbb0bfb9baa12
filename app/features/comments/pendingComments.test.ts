import { describe, expect, it } from "vitest";
import { drawComments, livePendingCopies, type PendingCopy, type SyncedComment } from "./pendingComments";

const synced = (serverId: string, body: string, userId = "me", syncedAt = 5): SyncedComment => ({ serverId, userId, body, createdAt: 1, mentions: [], syncedAt });
const copy = (key: string, body: string, extra: Partial<PendingCopy> = {}): PendingCopy => ({ key, body, userId: "me", createdAt: 2, sent: false, serverId: null, ...extra });

describe("drawn comments", () => {
  it("shows a posted comment once, under the key of its pending copy, before and after the copy leaves", () => {
    const keys = new Map<string, string>();
    // In flight: only the copy.
    expect(drawComments([], [copy("pending-1", "hi")], keys).map((i) => [i.key, i.pending])).toEqual([["pending-1", true]]);
    // Answered and synced: one row, same key.
    const sent = [copy("pending-1", "hi", { sent: true, serverId: "c1" })];
    const rows = [synced("c1", "hi")];
    expect(drawComments(rows, sent, keys).map((i) => [i.key, i.serverId, i.pending])).toEqual([["pending-1", "c1", false]]);
    // The copy is dropped; the row keeps its key.
    const left = livePendingCopies(rows, sent);
    expect(left).toEqual([]);
    expect(drawComments(rows, left, keys).map((i) => i.key)).toEqual(["pending-1"]);
  });

  it("lets a synced row claim an unanswered copy by author and body, one copy per row", () => {
    const keys = new Map<string, string>();
    const items = drawComments([synced("c1", "same")], [copy("pending-1", "same"), copy("pending-2", "same")], keys);
    expect(items.map((i) => [i.key, i.pending])).toEqual([["pending-1", false], ["pending-2", true]]);
  });

  it("never claims a teammate's comment for the viewer's copy", () => {
    const items = drawComments([synced("c9", "hi", "ana")], [copy("pending-1", "hi")], new Map());
    expect(items.map((i) => i.key)).toEqual(["c9", "pending-1"]);
  });

  it("marks a row pending while it is not confirmed by sync", () => {
    expect(drawComments([synced("c1", "x", "me", 0)], [], new Map())[0]!.pending).toBe(true);
  });
});
