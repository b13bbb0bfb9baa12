// @vitest-environment node
import { describe, expect, it } from "vitest";
import { createWhatsappTemplatesArea } from "./whatsapp-templates.mjs";
import { loadFixtures } from "./fixtures.mjs";

const route = { errors: { 400: "That template could not be sent" } };

function setUp() {
  const pushed: any[] = [];
  const area: any = createWhatsappTemplatesArea({ fixtures: loadFixtures(), push: (m: any) => pushed.push(m), at: (ms: number) => new Date(Date.UTC(2025, 0, 1) + ms).toISOString() });
  return { area, h: area.handlers, pushed };
}

const send = (h: any, templateId: string, body: any) => h.sendWhatsappTemplateMessage({ route, params: { sender_id: "wa_demo", template_id: templateId }, body });

describe("the stand-in's WhatsApp templates", () => {
  it("seeds the second sender, the templates in two languages, the conversations and an earlier send", () => {
    const seeded = setUp().area.seeds().map((c: any) => `${c.entity}:${c.entity_id}`);
    expect(seeded).toContain("whatsapp_sender:wa_tpl_support");
    expect(seeded).toContain("whatsapp_template:tpl_order_shipped_es");
    expect(seeded).toContain("whatsapp_conversation:conv_tpl_priya");
    expect(seeded).toContain("whatsapp_message:wm_tpl_jonas_order");
  });

  it("lists the demo sender's templates and fails the sender Meta does not answer for", () => {
    const { h } = setUp();
    const [status, answer] = h.listWhatsappTemplates({ params: { sender_id: "wa_demo" } });
    expect(status).toBe(200);
    expect(new Set(answer.data.map((t: any) => t.category))).toEqual(new Set(["UTILITY", "MARKETING", "AUTHENTICATION"]));
    expect(h.listWhatsappTemplates({ params: { sender_id: "wa_tpl_support" } })[0]).toBe(500);
  });

  it("stores a send with its fill and pushes it with its conversation", () => {
    const { h, pushed } = setUp();
    const [status, answer] = send(h, "tpl_order_shipped_en", { to: "+15550100411", variables: ["Priya", "#88", "Monday"], header_text: null, header_file_id: null, button_url_suffix: "88" });
    expect(status).toBe(200);
    expect(answer.data).toMatchObject({ conversation_id: "conv_tpl_priya", body: "Hi Priya, your order #88 has shipped and arrives Monday.", template: { templateId: "tpl_order_shipped_en", variables: ["Priya", "#88", "Monday"], buttonUrlSuffix: "88" } });
    expect(pushed[0].changes.map((c: any) => `${c.entity}:${c.entity_id}`)).toEqual([`whatsapp_message:${answer.data.id}`, "whatsapp_conversation:conv_tpl_priya"]);
  });

  it.each([
    ["a number without +", "tpl_order_shipped_en", { to: "15550100411", variables: ["a", "b", "c"] }, 400],
    ["a missing value", "tpl_order_shipped_en", { to: "+15550100411", variables: ["a", "", "c"] }, 400],
    ["an image header without its file", "tpl_summer_sale", { to: "+15550100411", variables: ["20%"] }, 400],
    ["a template in review", "tpl_welcome_pending", { to: "+15550100411", variables: ["a"] }, 400],
    ["an unknown template", "tpl_nope", { to: "+15550100411", variables: [] }, 400],
  ])("refuses %s", (_, id, body, status) => {
    expect(send(setUp().h, id, body)[0]).toBe(status);
  });
});
