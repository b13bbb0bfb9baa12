import { describe, expect, it } from "vitest";
import { AREAS, serviceClock, startAreas } from "./areas.mjs";
import { loadFixtures } from "./fixtures.mjs";
import { startFakeService } from "./server.mjs";

describe("stand-in areas", () => {
  it("joins handlers, control actions, seeds and resets, refusing two owners of one name", () => {
    const resets: string[] = [];
    const areas = startAreas({}, [
      () => ({ handlers: { a: () => [200, {}] }, seeds: () => [{ entity: "x" }], reset: () => resets.push("one") }),
      () => ({ control: { "POST inbound": () => [200, { ok: true }] }, seeds: () => [{ entity: "y" }], reset: () => resets.push("two") }),
    ]);
    expect(Object.keys(areas.handlers)).toEqual(["a"]);
    expect(Object.keys(areas.control)).toEqual(["POST inbound"]);
    expect(areas.seeds()).toEqual([{ entity: "x" }, { entity: "y" }]);
    areas.reset();
    expect(resets).toEqual(["one", "two"]);
    expect(() => startAreas({}, [() => ({ handlers: { a: () => [200, {}] } }), () => ({ handlers: { a: () => [200, {}] } })])).toThrow(
      "two areas answer a",
    );
  });

  describe("one conversation list", () => {
    const route = { errors: { 400: "Bad request", 404: "Conversation not found" } };
    const START = Date.parse("2026-03-10T12:00:00Z");
    const world = (now = () => new Date()) => {
      const pushed: any[] = [];
      const areas = startAreas({ fixtures: loadFixtures(), push: (m: any) => pushed.push(m), now, url: () => "http://127.0.0.1:9", ...serviceClock(START) }, AREAS);
      return { areas, pushed };
    };
    const conversationSeeds = (areas: ReturnType<typeof startAreas>) => areas.seeds().filter((s: any) => /conversation$/.test(s.entity));

    it("sends a conversation two areas seed once, with the first area's fields and what later ones add", () => {
      const { areas } = world();
      const ids = conversationSeeds(areas).map((s: any) => s.entity_id);
      expect(ids.length).toBe(new Set(ids).size);
      const ada = conversationSeeds(areas).filter((s: any) => s.payload.contact_e164 === "+15550100201");
      expect(ada.map((s: any) => s.entity_id)).toEqual(["conv_ada"]);
      // The inbox's folder and latest text stay; the threads area adds the title.
      expect(ada[0].payload).toMatchObject({ folder_id: "fld_inbox_open", last_item_kind: "sms_message", title: "Ada Lovell" });
    });

    it("puts every seeded conversation in a folder the first sync sends", () => {
      const { areas } = world();
      const folders = new Set(areas.seeds().filter((s: any) => s.entity === "conversation_folder").map((s: any) => s.entity_id));
      expect(folders.size).toBeGreaterThan(0);
      const astray = conversationSeeds(areas).filter((s: any) => !folders.has(s.payload.folder_id)).map((s: any) => [s.entity_id, s.payload.folder_id]);
      expect(astray).toEqual([]);
    });

    it("moves conversations whichever area seeded them, and a reset brings back every area's seeds", () => {
      const { areas, pushed } = world();
      const others = ["conv_comments_radia", "conv_thread_wa", "conv_ada"];
      const [status, body] = areas.handlers.moveConversations({ body: { conversation_ids: others, folder_id: "fld_inbox_done" }, route });
      expect(status).toBe(200);
      expect(body.data.map((c: any) => c.id)).toEqual(others);
      expect(pushed.at(-1).changes.map((c: any) => [c.entity, c.entity_id])).toEqual([
        ["conversation", "conv_comments_radia"],
        ["whatsapp_conversation", "conv_thread_wa"],
        ["conversation", "conv_ada"],
      ]);
      expect(areas.handlers.assignConversation({ params: { conversation_id: "conv_comments_radia" }, body: { assignee_id: "usr_sam" }, route })[0]).toBe(200);
      const after = Object.fromEntries(conversationSeeds(areas).map((s: any) => [s.entity_id, s.payload]));
      expect(others.map((id) => after[id].folder_id)).toEqual(["fld_inbox_done", "fld_inbox_done", "fld_inbox_done"]);
      areas.reset();
      const fresh = Object.fromEntries(conversationSeeds(areas).map((s: any) => [s.entity_id, s.payload]));
      expect(fresh.conv_ada.folder_id).toBe("fld_inbox_open");
      expect(fresh.conv_comments_radia).toMatchObject({ folder_id: "fld_inbox_open", assignee_id: null });
      expect(Object.keys(fresh).sort()).toEqual(Object.keys(after).sort());
    });

    it("a WhatsApp chat's latest item is a message row of that chat, whichever area seeded it", () => {
      const { areas } = world();
      const seeds = areas.seeds();
      const rows = new Map(seeds.filter((s: any) => s.entity === "whatsapp_message").map((s: any) => [s.entity_id, s.payload]));
      const chats = seeds.filter((s: any) => s.entity === "whatsapp_conversation" && s.payload.last_item_id);
      expect(chats.map((s: any) => s.entity_id)).toEqual(expect.arrayContaining(["conv_inbox_wa_margaret", "conv_inbox_wa_tim", "conv_wa_open"]));
      const astray = chats.filter((s: any) => rows.get(s.payload.last_item_id)?.conversation_id !== s.entity_id).map((s: any) => s.entity_id);
      expect(astray).toEqual([]);
      expect(rows.get("wam_conv_inbox_wa_tim").media.url).toBe("http://127.0.0.1:9/__threads/media/photo.svg");
    });

    it("the WhatsApp area sends into a chat the inbox seeded by that chat's own window, and reacts to its message", () => {
      const { areas } = world(() => new Date(START));
      const whatsappRoute = { errors: { 400: "Bad request / window closed", 404: "Sender not found" } };
      const send = (body: object) => areas.handlers.sendWhatsappMessage({ route: whatsappRoute, params: { sender_id: "wa_demo" }, body: { to: "+15550100208", ...body } });
      expect(send({ kind: "text", body: "It is ready" })[0]).toBe(200);
      expect(send({ kind: "reaction", message_id: "wam_conv_inbox_wa_margaret", emoji: "👍" })[0]).toBe(200);
      expect(areas.control["POST whatsapp/window"]({ conversation_id: "conv_inbox_wa_margaret", expires_in_ms: -1 })[0]).toBe(200);
      expect(send({ kind: "text", body: "Still there?" })[0]).toBe(400);
      expect(areas.handlers.markWhatsappConversationRead({ route: whatsappRoute, params: { sender_id: "wa_demo", conversation_id: "conv_inbox_wa_margaret" } })[0]).toBe(200);
    });

    it("texts sent from the composer land in the conversation the inbox seeded, and a new number starts one everyone finds", () => {
      const { areas, pushed } = world();
      const sent = (to: string) => areas.handlers.sendSmsMessage({ route, params: { phone_number_id: "pn_demo" }, body: { to, body: "Hello", media_ids: [] } });
      expect(sent("+15550100201")[0]).toBe(200);
      expect(pushed.at(-1).changes.find((c: any) => c.entity === "conversation").entity_id).toBe("conv_ada");
      expect(sent("+15550100777")[0]).toBe(200);
      const started = pushed.at(-1).changes.find((c: any) => c.entity === "conversation").entity_id;
      expect(areas.conversations.find(started)).toMatchObject({ contact_e164: "+15550100777" });
      expect(areas.handlers.moveConversation({ params: { conversation_id: started }, body: { folder_id: "fld_inbox_done" }, route })[0]).toBe(200);
      const [, inbound] = areas.control["POST inbound"]({ kind: "text", from: "+15550100777", body: "Thanks" });
      expect(inbound.conversation_id).toBe(started);
    });
  });

  it("dates seeds relative to the service's start", () => {
    const clock = serviceClock(Date.UTC(2026, 0, 1, 12));
    expect(clock.at(-2 * 3600_000)).toBe("2026-01-01T10:00:00.000Z");
  });

  it("routes an area's control action and refuses unknown ones", async () => {
    const service = await startFakeService();
    try {
      const unknown = await fetch(`${service.url}/__control/no-such-action`, { method: "POST", body: "{}" });
      expect(unknown.status).toBe(404);
    } finally {
      await service.close();
    }
  });
});
