import type { Model } from "@nozbe/watermelondb";
import { afterEach, describe, expect, it } from "vitest";
import { database } from "../db";
import { useEmptyDatabase } from "../db/testing";
import { runtimeConfigStore } from "../flags";
import { ChangeApplier } from "./applyChanges";
import { buildSyncEntities, type SyncEntity } from "./entities";

useEmptyDatabase();
afterEach(() => runtimeConfigStore.getState().reset());

const entities = buildSyncEntities();
const byName = new Map<string, SyncEntity>(entities.map((e) => [e.name, e]));
const applier = new ChangeApplier(entities, () => ({ userId: "me" }));

const up = (entity: string, entityId: string | null, payload: Record<string, unknown>, hash?: string) => ({
  entity,
  change_type: "upsert",
  entity_id: entityId,
  payload,
  ...(hash ? { hash } : {}),
});
const raw = async (table: string) => (await database.get<Model>(table).query().unsafeFetchRaw()) as Record<string, unknown>[];

describe("the sync entity table", () => {
  it.each<[string, string | null, Record<string, unknown>, string | null, string | null]>([
    ["contact", "c1", { team_id: "t1" }, "me", "team:t1"],
    ["contact", "c1", {}, "me", null],
    ["contact", "c1", { team_id: "" }, "me", null],
    ["phone_number", "pn1", {}, "me", "phone_number:pn1"],
    ["call_log", "k1", { phone_number_id: "pn1" }, "me", "phone_number:pn1"],
    ["call_log", "k1", {}, "me", "user:me"],
    ["call_log", "k1", {}, null, null],
    ["conversation_event", "e1", { whatsapp_sender_id: "ws1", conversation_id: "cv1" }, "me", "whatsapp_sender:ws1"],
    ["conversation_event", "e1", { conversation_id: "cv1" }, "me", "team_conversation:cv1"],
    ["team_conversation", "tc1", {}, "me", "team_conversation:tc1"],
    ["whatsapp_message", "m1", { sender_id: "ws1" }, "me", "whatsapp_sender:ws1"],
    ["ring_tone", "rt1", {}, "me", "global"],
    ["profile", "u1", {}, "me", "user:u1"],
    ["client_config", "cfg", {}, "me", null],
  ])("%s %s with %j (user %s) keeps its hash under %s", (entity, entityId, payload, user, token) => {
    expect(byName.get(entity)!.scopeToken({ entityId, payload }, { userId: user })).toBe(token);
  });

  it("keeps the entities in apply order, each name once", () => {
    const names = entities.map((e) => e.name);
    expect(new Set(names).size).toBe(names.length);
    expect(names.slice(0, 3)).toEqual(["call_log", "call_note", "call_queue"]);
    expect(names.slice(-2)).toEqual(["runtime_config_version", "client_config"]);
  });

  it("stores single-row entities from the last upsert, keyed by entity_id", async () => {
    await applier.apply([
      up("balance", "team-1", { balance_usd: "1.00" }),
      up("balance", "team-1", { balance_usd: "2.50", included_credit: { granted_usd: "20.00", left_usd: "3", resets_at: "2026-04-01T00:00:00Z" } }),
      up("verification", "team-1", { documents: [{ kind: "id" }] }),
      up("phone_number_business_hours", "pn1", { timezone: "UTC" }),
      up("runtime_config_version", "v", { version: 7 }),
      up("client_config", "cfg", { enable_roles: true, not_a_flag: true }),
    ]);
    expect(await raw("balance")).toEqual([
      expect.objectContaining({ team_id: "team-1", balance_usd: "2.50", included_granted_usd: "20.00", included_left_usd: "3", included_resets_at: Date.parse("2026-04-01T00:00:00Z") }),
    ]);
    expect(await raw("verification")).toEqual([expect.objectContaining({ team_id: "team-1", documents: '[{"kind":"id"}]' })]);
    expect(await raw("phone_number_business_hours")).toEqual([expect.objectContaining({ phone_number_id: "pn1", server_id: "pn1" })]);
    expect(runtimeConfigStore.getState().version).toBe(7);
    expect(runtimeConfigStore.getState().config).toEqual({ enable_roles: true });
  });

  it("turns a call-log record into the stored call shape", async () => {
    await applier.apply([
      up("call_log", "k1", {
        id: "k1",
        direction: "outbound",
        created_at: "2024-01-01T00:00:00Z",
        missed: true,
        to_number: { normal: "+15550001", formatted: "(555) 0001" },
        from_number: { normal: "+15550002" },
        participants: [{ user_id: "u1", participant_type: "ai_receptionist" }],
      }),
    ]);
    expect((await raw("call_history"))[0]).toMatchObject({
      server_id: "k1",
      direction: "outgoing",
      phone_e164: "+15550001",
      formatted_number: "(555) 0001",
      from_number_e164: "+15550002",
      // Missed only once the call has ended.
      missed: false,
      is_ai_handled: true,
      duration: 0,
    });
  });

  it("logs and skips a selector that names no scope of the entity", async () => {
    await applier.apply([up("contact", "c1", { id: "c1", team_id: "t1" }), { entity: "contact", change_type: "delete", selector: "planet:mars" }]);
    expect((await raw("contacts")).map((r) => r.server_id)).toEqual(["c1"]);
  });
});
