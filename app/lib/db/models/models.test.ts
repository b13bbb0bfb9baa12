import { describe, expect, it } from "vitest";
import type { Model } from "@nozbe/watermelondb";
import { database } from "../database";
import { useEmptyDatabase } from "../testing";
import type { CallQueue, Notification, PhoneNumber, Snippet, Webhook, WhatsappMessage, WhatsappTemplate, AiReceptionistCatalog } from ".";

useEmptyDatabase();

// Writes raw column text straight into a new row, as an older client or a damaged store might have left it.
async function rowWith<M extends Model>(table: string, raw: Record<string, unknown>): Promise<M> {
  return database.write(() =>
    database.get<M>(table).create((r) => {
      for (const [k, v] of Object.entries(raw)) r._setRaw(k, v as never);
    }),
  );
}

describe("JSON read rules", () => {
  it.each([
    ["a list of agents keeps only well-formed ones", JSON.stringify([{ user_id: "u1", logged_in: true }, { user_id: 7, logged_in: true }]), [{ user_id: "u1", logged_in: true }]],
    ["an object reads as no agents", JSON.stringify({ user_id: "u1", logged_in: true }), []],
    ["damaged text reads as no agents", "{oops", []],
  ])("call_queues.agents: %s", async (_name, agents, expected) => {
    const row = await rowWith<CallQueue>("call_queues", { agents });
    expect(row.agents).toEqual(expected);
  });

  it("call_queues.member_user_ids drops items that are not text", async () => {
    const row = await rowWith<CallQueue>("call_queues", { member_user_ids: JSON.stringify(["a", 1, null, "b"]) });
    expect(row.memberUserIds).toEqual(["a", "b"]);
  });

  it("webhooks: number_ids of an object is null while events of an object is empty", async () => {
    const row = await rowWith<Webhook>("webhooks", { number_ids: "{}", events: '{"a":1}' });
    expect(row.numberIds).toBeNull();
    expect(row.events).toEqual([]);
  });

  it.each([
    ["5", {}],
    ["null", {}],
    [null, {}],
    ['[1,"x"]', [1, "x"]],
    ['{"k":1}', { k: 1 }],
  ])("notifications.data stored as %s", async (data, expected) => {
    const row = await rowWith<Notification>("notifications", { data });
    expect(row.data).toEqual(expected);
  });

  it("whatsapp rows: header, media and error of a plain value are null, content is an empty object", async () => {
    const template = await rowWith<WhatsappTemplate>("whatsapp_templates", { header: '"text"', buttons: "{}", gaps: "nope" });
    expect([template.header, template.buttons, template.gaps]).toEqual([null, [], []]);
    const message = await rowWith<WhatsappMessage>("whatsapp_messages", { media: "3", content: "true", template: "{bad", error: "null" });
    expect([message.media, message.content, message.template, message.error]).toEqual([null, {}, null, null]);
  });

  it("declared but never written columns read as 0 and null", async () => {
    const template = await rowWith<WhatsappTemplate>("whatsapp_templates", {});
    expect(template.variables).toBe(0);
    const call = await rowWith<Model>("call_history", {});
    expect(call._getRaw("api_created_at")).toBeNull();
  });
});

describe("model helpers", () => {
  it("phone numbers decode users and ring targets leniently and tell detailed rows apart", async () => {
    const listOnly = await rowWith<PhoneNumber>("phone_numbers", { ring_targets: "not json", users: '[{"id":"u"}]' });
    expect(listOnly.getRingTargetsArray()).toEqual([]);
    expect(listOnly.getUsersArray()).toEqual([{ id: "u" }]);
    expect(listOnly.hasDetails()).toBe(false);
    const detailed = await rowWith<PhoneNumber>("phone_numbers", { detail_synced_at: 5 });
    expect(detailed.hasDetails()).toBe(true);
    expect(detailed.getUsersArray()).toEqual([]);
  });

  it.each([
    ["", []],
    ['["n1"]', ["n1"]],
    ['{"a":1}', []],
    ["[", []],
  ])("snippets.numberIdList of %j", async (numberIds, expected) => {
    const row = await rowWith<Snippet>("snippets", { number_ids: numberIds });
    expect(row.numberIdList).toEqual(expected);
  });

  it("catalogues decode their payload", async () => {
    const row = await rowWith<AiReceptionistCatalog>("ai_receptionist_catalogs", { payload: '{"voices":[]}' });
    expect(row.getCatalogs()).toEqual({ voices: [] });
  });

  it("dates read as Date and columns as camel-case properties", async () => {
    const row = await rowWith<Model & { createdAt: Date; phoneE164: string; isDeleted: boolean }>("contacts", {
      created_at: 1234,
      phone_e164: "+1",
    });
    expect(row.createdAt).toEqual(new Date(1234));
    expect(row.phoneE164).toBe("+1");
    expect(row.isDeleted).toBe(false);
  });
});
