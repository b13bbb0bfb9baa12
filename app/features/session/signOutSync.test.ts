// Sign-out while history sync is still applying a frame: the bounded wait
// gives up, the database is wiped, and whatever the frame still had to write
// must not land in the emptied database (nor in the next user's).
import type { Model } from "@nozbe/watermelondb";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { database, getSyncCursor, wipeLocalDatabase } from "../../lib/db";
import { useEmptyDatabase } from "../../lib/db/testing";
import { currentUserStore } from "../../lib/stores/current-user-store";
import { buildSyncEntities, type SyncEntity } from "../../lib/sync/entities";
import { captureConsole, settle, syncHarness } from "../../lib/sync/testing";
import { defaultSignOutSteps, signOutLocally, SYNC_IDLE_WAIT_LIMIT_MS } from "./signOut";

useEmptyDatabase();

beforeEach(() => {
  captureConsole();
});
afterEach(() => {
  vi.restoreAllMocks();
  currentUserStore.getState().setUserId(null);
});

/** The real entities, with the call log's store held until `release` (its write itself goes out at once). */
function entitiesWithHeldCallLog() {
  let release!: () => void;
  const held = new Promise<void>((resolve) => (release = resolve));
  const entities = buildSyncEntities().map((entity): SyncEntity => {
    if (entity.name !== "call_log") return entity;
    return {
      ...entity,
      store: (upserts, isCurrent) => {
        const write = entity.store(upserts, isCurrent);
        return held.then(() => write);
      },
    };
  });
  return { entities, release };
}

const oldUsersFrame = {
  type: "history_sync_frame",
  seq: 1,
  cursor: "old-user-cursor",
  done: true,
  has_more: false,
  changes: [
    {
      entity: "call_log",
      change_type: "upsert",
      entity_id: "call1",
      hash: "00000000000000c1",
      payload: { id: "call1", phone_number_id: "pn1", direction: "outbound", created_at: "2024-01-01T00:00:00Z", to_number: { normal: "+15550100" } },
    },
    { entity: "contact", change_type: "upsert", entity_id: "ct1", hash: "00000000000000c2", payload: { id: "ct1", team_id: "t1", first_name: "Old" } },
  ],
};

const count = (table: string) => database.get<Model>(table).query().fetchCount();

describe("sign-out during a frame's apply", () => {
  it.each([
    ["released after the wipe", false],
    ["released once the next user's sync has started", true],
  ])("leaves nothing of the old user: %s", async (_name, nextUserSignsIn) => {
    const { entities, release } = entitiesWithHeldCallLog();
    const h = syncHarness({ entities: () => entities });
    h.start();
    const ws = await h.connect("old-user");
    ws.receive(oldUsersFrame);
    await settle();

    const signedOut = signOutLocally({
      ...defaultSignOutSteps,
      stopHistorySync: async () => h.connection.setSignedIn(false),
      whenHistorySyncIdle: (limitMs) => h.connection.whenIdleWithin(limitMs),
    });
    await settle();
    await h.advance(SYNC_IDLE_WAIT_LIMIT_MS);
    await signedOut;
    await wipeLocalDatabase(() => h.connection.resetInitialCatchUp());
    if (nextUserSignsIn) {
      h.start();
      await h.connect("next-user");
    }

    release();
    await h.connection.whenIdle();
    await settle();

    expect({
      calls: await count("call_history"),
      contacts: await count("contacts"),
      hashes: await count("sync_hashes"),
      cursor: await getSyncCursor(),
    }).toEqual({ calls: 0, contacts: 0, hashes: 0, cursor: null });
    expect(h.sentOf(ws, "history_sync_ack")).toEqual([]);
  });
});
