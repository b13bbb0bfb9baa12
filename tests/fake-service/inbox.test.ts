// The stand-in's inbox area: its first-sync rows, moves and assignments that
// change the records and push them, and inbound items lifting conversations.
import { beforeEach, describe, expect, it } from "vitest";
import { createInboxArea } from "./inbox.mjs";
import { loadFixtures } from "./fixtures.mjs";
import { serviceClock } from "./areas.mjs";

const route = { errors: { 400: "Bad request", 404: "Conversation not found" } };
let pushed: any[];
let area: ReturnType<typeof createInboxArea>;

beforeEach(() => {
  pushed = [];
  area = createInboxArea({ fixtures: loadFixtures(), push: (m: any) => pushed.push(m), ...serviceClock(Date.parse("2026-01-01T12:00:00Z")) });
});

const changesOf = (frame: any) => frame.changes.map((c: any) => [c.entity, c.entity_id]);

describe("inbox area", () => {
  it("seeds folders, items and conversations of every kind in the synced shape", () => {
    const seeds = area.seeds();
    const conversations = seeds.filter((s: any) => s.entity.endsWith("conversation"));
    expect(seeds.filter((s: any) => s.entity === "conversation_folder").map((s: any) => s.payload.slug)).toEqual(["open", "done", null]);
    expect(new Set(conversations.map((s: any) => s.entity))).toEqual(new Set(["conversation", "whatsapp_conversation", "team_conversation"]));
    for (const { payload } of conversations) {
      expect(payload.id).toMatch(/^conv_/);
      expect(typeof payload.last_item_at).toBe("string");
      expect(typeof payload.last_item_kind).toBe("string");
    }
    // Every phone conversation's latest item is a stored text or call.
    const items = new Set(seeds.filter((s: any) => s.entity === "sms_message" || s.entity === "call_log").map((s: any) => s.entity_id));
    for (const { payload } of conversations.filter((s: any) => s.entity === "conversation")) expect(items.has(payload.last_item_id)).toBe(true);
  });

  it("moves conversations, answers the records and pushes them", () => {
    const [status, body] = area.handlers.moveConversations({ body: { conversation_ids: ["conv_ada", "conv_inbox_wa_tim"], folder_id: "fld_inbox_done" }, route }) as [number, any];
    expect(status).toBe(200);
    expect(body.data.map((c: any) => c.folder_id)).toEqual(["fld_inbox_done", "fld_inbox_done"]);
    expect(changesOf(pushed[0])).toEqual([
      ["conversation", "conv_ada"],
      ["whatsapp_conversation", "conv_inbox_wa_tim"],
    ]);
    const seeded = area.seeds().find((s: any) => s.entity_id === "conv_ada");
    expect(seeded.payload.folder_id).toBe("fld_inbox_done");
  });

  it.each([
    ["an unknown folder", { conversation_ids: ["conv_ada"], folder_id: "nope" }, 404],
    ["an unknown conversation", { conversation_ids: ["nope"], folder_id: "fld_inbox_done" }, 404],
    ["no ids", { conversation_ids: [], folder_id: "fld_inbox_done" }, 400],
  ])("refuses a move to %s and pushes nothing", (_name, body, status) => {
    expect(area.handlers.moveConversations({ body, route })[0]).toBe(status);
    expect(pushed).toEqual([]);
  });

  it("assigns one conversation and unassigns several; a stranger cannot be assigned", () => {
    const [, one] = area.handlers.assignConversation({ params: { conversation_id: "conv_ada" }, body: { assignee_id: "usr_sam" }, route }) as [number, any];
    expect(one.data).toMatchObject({ id: "conv_ada", assignee_id: "usr_sam" });
    const [, many] = area.handlers.assignConversations({ body: { conversation_ids: ["conv_ada", "conv_inbox_katherine"], assignee_id: null }, route }) as [number, any];
    expect(many.data.map((c: any) => c.assignee_id)).toEqual([null, null]);
    expect(area.handlers.assignConversation({ params: { conversation_id: "conv_ada" }, body: { assignee_id: "usr_stranger" }, route })[0]).toBe(400);
    expect(pushed).toHaveLength(2);
  });

  it("brings in a text that lifts its conversation, and one from a new number that starts one", () => {
    const [status, answer] = area.control["POST inbound"]({ kind: "text", from: "+15550100207", body: "Any news?" }) as [number, any];
    expect(status).toBe(200);
    expect(answer.conversation_id).toBe("conv_inbox_donald");
    expect(pushed[0].changes.map((c: any) => c.entity)).toEqual(["sms_message", "conversation"]);
    expect(pushed[0].changes[1].payload).toMatchObject({ last_item_kind: "sms_message", last_item: { direction: "inbound", body: "Any news?" } });
    const [, fresh] = area.control["POST inbound"]({ kind: "call", from: "+15550107777" }) as [number, any];
    expect(fresh.conversation_id).toMatch(/^conv_inbox_/);
    expect(pushed[1].changes[1].payload).toMatchObject({ contact_e164: "+15550107777", last_item_kind: "call_log", last_item: { missed: true } });
    const [, chat] = area.control["POST inbound"]({ kind: "chat", conversation_id: "conv_team_sam", body: "hi" }) as [number, any];
    expect(chat.conversation_id).toBe("conv_team_sam");
    expect(pushed[2].changes.map((c: any) => c.entity)).toEqual(["chat_message", "team_conversation"]);
  });

  it.each([
    [{ kind: "fax" }],
    [{ kind: "text", from: "12345" }],
    [{ kind: "chat", conversation_id: "conv_ada" }],
  ])("refuses an inbound %o", (body) => {
    expect(area.control["POST inbound"](body)[0]).toBe(400);
    expect(pushed).toEqual([]);
  });

  it("goes back to the seeded world on reset", () => {
    area.handlers.moveConversation({ params: { conversation_id: "conv_ada" }, body: { folder_id: "fld_inbox_done" }, route });
    area.reset!();
    expect(area.seeds().find((s: any) => s.entity_id === "conv_ada").payload.folder_id).toBe("fld_inbox_open");
  });
});
