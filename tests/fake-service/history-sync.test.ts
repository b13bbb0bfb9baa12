// @vitest-environment node
import { Q, type Model } from "@nozbe/watermelondb";
import { afterAll, beforeAll, describe, expect, it, vi } from "vitest";
import { configureApiClient, setApiToken } from "../../app/lib/api/config";
import { loginWithPassword } from "../../app/lib/api/operations";
import { database, getSyncCursor } from "../../app/lib/db";
import { useEmptyDatabase } from "../../app/lib/db/testing";
import type { WebSocketConstructor } from "../../app/lib/realtime";
import { refreshProfile } from "../../app/lib/profile/syncProfile";
import { realtimeUrlFor } from "../../app/lib/realtime/url";
import { HistorySyncConnection } from "../../app/lib/sync/historySyncConnection";
import { createSyncStatus, type SyncPhase } from "../../app/lib/sync/syncStatus";
import { startFakeService, type FakeService } from "./server.mjs";
import { WebSocket } from "./ws-client.mjs";

let service: FakeService;
let token: string;

useEmptyDatabase();

beforeAll(async () => {
  service = await startFakeService();
  configureApiClient({ baseUrl: service.url });
  token = (await loginWithPassword<{ token: string }>({ email: "demo@quillmere.test", password: "demo-password" })).data!.token;
});

afterAll(async () => {
  setApiToken(undefined);
  await service.close();
});

// Rows and acknowledgements have no event to wait on: they are polled, with a
// limit a loaded two-core machine meets, inside the test's own 30 s.
async function waitFor(check: () => boolean | Promise<boolean>, what: string): Promise<void> {
  const until = Date.now() + 25_000;
  while (!(await check())) {
    if (Date.now() > until) throw new Error(`timed out waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 10));
  }
}

const ids = async (table: string) =>
  ((await database.get<Model>(table).query().unsafeFetchRaw()) as { server_id: string }[]).map((r) => r.server_id).sort();

/**
 * Signs a page's history-sync connection in against the stand-in, runs
 * `check` once it is live and idle, and signs it out again.
 */
async function whileSynced(status: ReturnType<typeof createSyncStatus>, check: () => Promise<void>): Promise<void> {
  const connection = new HistorySyncConnection({
    WebSocketImpl: WebSocket as unknown as WebSocketConstructor,
    getWebSocketUrl: () => realtimeUrlFor(service.url),
    getAuthToken: () => token,
    status,
  });
  connection.want("foreground", true);
  connection.setSignedIn(true);
  try {
    // The status says when it changes: wait for that, not for a clock.
    await new Promise<void>((resolve) => {
      if (status.get().phase === "live") return resolve();
      const stop = status.subscribe((next) => {
        if (next.phase !== "live") return;
        stop();
        resolve();
      });
    });
    await connection.whenIdle();
    await check();
  } finally {
    connection.setSignedIn(false);
    vi.restoreAllMocks();
  }
}

describe("history sync against the stand-in service", () => {
  it("lands a catch-up pass of three frames in the database: connecting, catching up, live", async () => {
    for (const method of ["debug", "info", "warn"] as const) vi.spyOn(console, method).mockImplementation(() => {});
    const upsert = (entity: string, payload: Record<string, unknown>) => ({ entity, change_type: "upsert", entity_id: payload.id, payload });
    service.socket.scriptSync([
      [
        { cursor: "p1", done: false, changes: [upsert("phone_number", { id: "pn_demo", team_id: "team_demo", e164_number: "+15550100100" })] },
        { cursor: "p2", done: false, changes: [upsert("team_user", { id: "tu_sam", team_id: "team_demo", user_id: "usr_sam", email: "sam@quillmere.test", role: "member" })] },
        {
          cursor: "p3",
          done: true,
          changes: [
            upsert("contact", { id: "ct_ada", team_id: "team_demo", first_name: "Ada" }),
            upsert("ring_tone", { id: "rt_classic", slug: "classic", name: "Classic", url: "/r.mp3", platform: "all", is_default: true, sort_order: 0 }),
          ],
        },
      ],
    ]);

    const status = createSyncStatus();
    const phases: SyncPhase[] = [];
    status.subscribe((s) => phases.push(s.phase));
    await whileSynced(status, async () => {
      expect(phases).toEqual(["connecting", "catchingUp", "live"]);
      expect(await ids("phone_numbers")).toEqual(["pn_demo"]);
      expect(await ids("team_users")).toEqual(["tu_sam"]);
      expect(await ids("contacts")).toEqual(["ct_ada"]);
      expect(await ids("ring_tones")).toEqual(["rt_classic"]);
      expect(await getSyncCursor()).toBe("p3");
      await waitFor(() => service.socket.acks().includes("p3"), "the acknowledgement");
      expect(service.socket.acks()).toEqual(["p3"]);

      // A live frame pushed without a poll lands as well.
      service.socket.push({
        type: "history_sync_frame",
        cursor: "p4",
        done: true,
        has_more: false,
        changes: [{ entity: "contact", change_type: "delete", entity_id: "ct_ada" }],
      });
      await waitFor(async () => (await database.get<Model>("contacts").query(Q.where("server_id", "ct_ada")).fetchCount()) === 0, "the live delete");
      await waitFor(() => service.socket.acks().includes("p4"), "the second acknowledgement");
    });
  });

  it("fills a first sync from the fixtures when nothing is scripted", async () => {
    for (const method of ["debug", "info", "warn"] as const) vi.spyOn(console, method).mockImplementation(() => {});
    const status = createSyncStatus();
    await whileSynced(status, async () => {
      expect(await ids("phone_numbers")).toEqual(["pn_bare", "pn_demo", "pn_held", "pn_melbourne", "pn_old_menu", "pn_support", "pn_sydney", "pn_us_sales", "pn_wa"]);
      expect(await ids("team_users")).toEqual(["tu_demo", "tu_kai", "tu_lee", "tu_ola", "tu_pia", "tu_rita", "tu_sam", "tu_uma"]);
      expect(await ids("ring_tones")).toEqual(["rt_classic", "rt_soft"]);
      // GET /users/profile describes the same user: whichever answer lands
      // last, the screens see one profile and one set of permissions.
      const profileRow = async () => {
        const rows = (await database.get<Model>("user_profile").query().unsafeFetchRaw()) as Record<string, unknown>[];
        expect(rows).toHaveLength(1);
        const { full_name, email, is_admin, is_owner, is_team_creator } = rows[0]!;
        return { full_name, email, is_admin, is_owner, is_team_creator };
      };
      const demoProfile = { full_name: "Demo User", email: "demo@quillmere.test", is_admin: true, is_owner: true, is_team_creator: true };
      expect(await profileRow()).toEqual(demoProfile);
      setApiToken(token);
      expect(await refreshProfile()).toBe(true);
      expect(await profileRow()).toEqual(demoProfile);
    });
  });

  it("a first sync carries the profile changes made before it, as GET /users/profile does", async () => {
    for (const method of ["debug", "info", "warn"] as const) vi.spyOn(console, method).mockImplementation(() => {});
    const until = "2026-06-10T21:59:59.999Z";
    const patched = await fetch(`${service.url}/users/profile`, {
      method: "PATCH",
      headers: { Authorization: `Bearer ${token}`, "Content-Type": "application/json" },
      body: JSON.stringify({ do_not_disturb_until: until }),
    });
    expect(patched.status).toBe(200);
    try {
      await whileSynced(createSyncStatus(), async () => {
        const rows = (await database.get<Model>("user_profile").query().unsafeFetchRaw()) as Record<string, unknown>[];
        expect(rows.map((r) => [r.full_name, r.do_not_disturb_until])).toEqual([["Demo User", until]]);
      });
    } finally {
      await fetch(`${service.url}/__control/reset`, { method: "POST" });
    }
  });
});
