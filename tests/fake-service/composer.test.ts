// @vitest-environment node
import { describe, expect, it } from "vitest";
import { createComposerArea } from "./composer.mjs";
import { loadFixtures } from "./fixtures.mjs";

const route = { errors: { 400: "Invalid request body", 404: "Not found" } };

function setUp() {
  const pushed: any[] = [];
  const fixtures = loadFixtures();
  const area: { handlers: any; seeds: () => any[]; reset: () => void } = createComposerArea({ fixtures, push: (m) => pushed.push(m), at: (ms) => new Date(Date.UTC(2025, 0, 1) + ms).toISOString() });
  return { area, h: area.handlers, pushed, fixtures };
}

const upload = (h: any, extra = {}) => h.uploadSmsMedia({ route, params: { phone_number_id: "pn_demo" }, body: { filename: "a.png", content_type: "image/png", data: "AQID", ...extra } });

describe("the stand-in's composer and snippets", () => {
  it("seeds its conversations and the personal, shared and per-number snippets", () => {
    const { area } = setUp();
    const seeded = area.seeds().map((c) => `${c.entity}:${c.entity_id}`);
    expect(seeded).toEqual(["conversation:conv_ada", "team_conversation:conv_team_sam", "snippet:snip_greeting", "snippet:snip_hours", "snippet:snip_support"]);
  });

  it("sends a text with an uploaded picture into the seeded conversation and pushes it live", () => {
    const { h, pushed } = setUp();
    const [, uploaded] = upload(h);
    expect(uploaded.data.team_file_id).toMatch(/^tf_/);
    const [status, sent] = h.sendSmsMessage({ route, params: { phone_number_id: "pn_demo" }, body: { to: "+15550100201", body: "Hello", media_ids: [uploaded.data.team_file_id] } });
    expect(status).toBe(200);
    expect(sent.data).toMatchObject({ body: "Hello", direction: "outbound", from_e164: "+15550100100", to_e164: "+15550100201", status: "sent" });
    expect(sent.data.media).toHaveLength(1);
    expect(pushed).toHaveLength(1);
    expect(pushed[0].changes.map((c: any) => `${c.entity}:${c.entity_id}`)).toEqual([`sms_message:${sent.data.id}`, "conversation:conv_ada"]);
  });

  it("starts a conversation for a number it has not texted", () => {
    const { h, pushed } = setUp();
    h.sendSmsMessage({ route, params: { phone_number_id: "pn_demo" }, body: { to: "+15550109999", body: "New", media_ids: [] } });
    const conv = pushed[0].changes[1];
    expect(conv.entity_id).toMatch(/^conv_composer_/);
    // The inbox reads the latest item by its kind: a text's is "sms_message".
    expect(conv.payload).toMatchObject({ kind: "phone", contact_e164: "+15550109999", phone_number_id: "pn_demo", last_item_kind: "sms_message", last_item: { body: "New", direction: "outbound" } });
  });

  it.each([
    ["an unknown number", "uploadSmsMedia", { params: { phone_number_id: "pn_x" }, body: { filename: "a", content_type: "image/png", data: "AA==" } }, 404],
    ["data that is not Base64", "uploadSmsMedia", { params: { phone_number_id: "pn_demo" }, body: { filename: "a", content_type: "image/png", data: "%%%" } }, 400],
    ["a recipient that is not E.164", "sendSmsMessage", { params: { phone_number_id: "pn_demo" }, body: { to: "555", body: "x", media_ids: [] } }, 400],
    ["an unknown media id", "sendSmsMessage", { params: { phone_number_id: "pn_demo" }, body: { to: "+15550100201", body: "x", media_ids: ["tf_nope"] } }, 400],
    ["an empty text without media", "sendSmsMessage", { params: { phone_number_id: "pn_demo" }, body: { to: "+15550100201", body: " ", media_ids: [] } }, 400],
    ["a stranger", "sendMessage", { body: { to_user_id: "usr_nobody", body: "hi" } }, 404],
    ["a snippet without a name", "createSnippet", { body: { name: " ", body: "x", visibility: "team", number_ids: [] } }, 400],
    ["a snippet on an unknown number", "createSnippet", { body: { name: "a", body: "x", visibility: "team", number_ids: ["pn_x"] } }, 400],
    ["an unknown snippet", "deleteSnippet", { params: { snippet_id: "snip_x" } }, 404],
  ])("refuses %s", (_name, operation, input, status) => {
    const { h } = setUp();
    expect(h[operation]!({ route, ...input })[0]).toBe(status);
  });

  it("puts a teammate message in their direct conversation", () => {
    const { h, pushed } = setUp();
    const [, sent] = h.sendMessage({ route, body: { to_user_id: "usr_sam", body: "Lunch?" } });
    expect(sent.data).toMatchObject({ conversation_id: "conv_team_sam", sender_user_id: "usr_demo", body: "Lunch?" });
    expect(pushed[0].changes.map((c: any) => c.entity)).toEqual(["team_conversation", "chat_message"]);
    // The latest item names its sender, so the list reads "You: …".
    expect(pushed[0].changes[0].payload).toMatchObject({ last_item_kind: "chat_message", last_item: { body: "Lunch?", sender_user_id: "usr_demo" } });
  });

  it("keeps snippet writes until a reset", () => {
    const { h, area, fixtures } = setUp();
    const [, created] = h.createSnippet({ route, body: { name: " Pricing ", body: "From $10", visibility: "personal", number_ids: ["pn_demo"] } });
    expect(created.data).toMatchObject({ name: "Pricing", visibility: "personal", number_ids: ["pn_demo"], owner_id: "usr_demo" });
    h.updateSnippet({ route, params: { snippet_id: created.data.id }, body: { name: "Prices", body: "From $12", visibility: "team", number_ids: [] } });
    expect(fixtures.snippets.find((s: any) => s.id === created.data.id)).toMatchObject({ name: "Prices", number_ids: [] });
    h.deleteSnippet({ route, params: { snippet_id: "snip_hours" } });
    expect(fixtures.snippets.map((s: any) => s.id)).toEqual(["snip_greeting", "snip_support", created.data.id]);
    area.reset();
    expect(fixtures.snippets.map((s: any) => s.id)).toEqual(["snip_greeting", "snip_hours", "snip_support"]);
  });
});
