// @vitest-environment node
import { describe, expect, it } from "vitest";
import { loadFixtures } from "./fixtures.mjs";
import { createWhatsappArea } from "./whatsapp.mjs";

const route = { errors: { 400: "Bad request / window closed", 404: "Sender not found" } };
const START = Date.UTC(2025, 0, 1);

function setUp(url = () => "http://127.0.0.1:9") {
  const pushed: any[] = [];
  const fixtures = loadFixtures();
  const deps: any = { fixtures, push: (m: any) => pushed.push(m), at: (ms: number) => new Date(START + ms).toISOString(), now: () => new Date(START), url };
  const area: { handlers: any; control: any; seeds: () => any[]; reset: () => void } = createWhatsappArea(deps);
  const send = (to: string, body: object) => area.handlers.sendWhatsappMessage({ route, params: { sender_id: "wa_demo" }, body: { to, ...body } });
  return { area, deps, pushed, fixtures, send, h: area.handlers };
}

describe("the stand-in's WhatsApp area", () => {
  it("seeds windows open for hours, closing in minutes, closed and never open", () => {
    const { area } = setUp();
    const windows = Object.fromEntries(area.seeds().filter((c) => c.entity === "whatsapp_conversation").map((c) => [c.entity_id, c.payload.window_expires_at]));
    expect(windows).toEqual({
      conv_wa_open: new Date(START + 20 * 3_600_000).toISOString(),
      conv_wa_closing: new Date(START + 14 * 60_000).toISOString(),
      conv_wa_closed: new Date(START - 30 * 3_600_000).toISOString(),
      conv_wa_waiting: new Date(START - 50 * 3_600_000).toISOString(),
      conv_wa_new: null,
    });
  });

  it.each([
    ["an open window takes a text", "+447700900123", { kind: "text", body: "Hi" }, 200],
    ["a closed window refuses it", "+5511987654321", { kind: "text", body: "Hi" }, 400],
    ["a never-open chat refuses it", "+14155550188", { kind: "text", body: "Hi" }, 400],
    ["an empty text is refused", "+447700900123", { kind: "text", body: " " }, 400],
    ["a question with reply buttons goes", "+447700900123", { kind: "buttons", body: "Pick one", buttons: ["Yes", "No"] }, 200],
    ["an unknown kind is refused", "+447700900123", { kind: "poll" }, 400],
  ])("%s", (_name, to, message, status) => {
    const { send, pushed } = setUp();
    const [got] = send(to, message);
    expect(got).toBe(status);
    expect(pushed).toHaveLength(status === 200 ? 1 : 0);
  });

  it("stores a send, pushes the row with the conversation, and links a reply to its message", () => {
    const { send, pushed, area } = setUp();
    const [, answer] = send("+447700900123", { kind: "text", body: "On its way", reply_to: "wm_open_3" });
    const [row, conv] = pushed[0].changes;
    expect(row).toMatchObject({ entity: "whatsapp_message", entity_id: answer.data.id, payload: { direction: "outbound", message_type: "text", body: "On its way", status: "sent", context_wamid: "wamid.wm_open_3" } });
    expect(conv).toMatchObject({ entity: "whatsapp_conversation", entity_id: "conv_wa_open", payload: { last_item_id: answer.data.id } });
    expect(area.control["GET whatsapp"]({})[1].sends).toEqual([{ to: "+447700900123", kind: "text", body: "On its way", reply_to: "wm_open_3" }]);
  });

  it("an inbound message reopens a closed window and is found by the status action's lookup", () => {
    const { deps, send } = setUp();
    const item = deps.whatsappInbound({ kind: "whatsapp", conversation_id: "conv_wa_closed", body: "Back again" });
    expect(item.conversation.window_expires_at).toBe(new Date(START + 24 * 3_600_000).toISOString());
    expect(send("+5511987654321", { kind: "text", body: "Welcome back" })[0]).toBe(200);
    expect(deps.whatsappRow(item.record.id)).toBe(item.record);
  });

  it("renames the sender and adds and removes users, pushing the sender each time", () => {
    const { h, pushed, fixtures } = setUp();
    h.renameWhatsappSender({ route, params: { sender_id: "wa_demo" }, body: { display_name: " Support " } });
    h.addWhatsappSenderUser({ route, params: { sender_id: "wa_demo" }, body: { user_id: "usr_sam" } });
    expect(h.addWhatsappSenderUser({ route, params: { sender_id: "wa_demo" }, body: { user_id: "usr_nobody" } })[0]).toBe(500);
    h.removeWhatsappSenderUser({ route, params: { sender_id: "wa_demo", user_id: "usr_demo" } });
    expect(fixtures.whatsappSenders[0]).toMatchObject({ display_name: "Support", users: [{ user_id: "usr_sam" }] });
    expect(pushed.map((p) => p.changes[0].entity)).toEqual(["whatsapp_sender", "whatsapp_sender", "whatsapp_sender"]);
  });
});

describe("fail rules with an after count", () => {
  it("let that many matching requests pass before failing", async () => {
    // @ts-expect-error the shared state module has no declarations
    const { takeRule } = await import("./state.mjs");
    const state = { rules: [{ kind: "fail", operation: "uploadWhatsappMedia", status: 500, after: 1, times: 1 }] };
    const request = { operation: "uploadWhatsappMedia", method: "POST", path: "/x", body: {} };
    expect([takeRule(state, "fail", request), takeRule(state, "fail", request)?.status, takeRule(state, "fail", request)]).toEqual([null, 500, null]);
  });
});

describe("uploaded WhatsApp media", () => {
  const PNG = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 1, 2, 3]);

  it("a sent photo's row names the address of the uploaded file; a sticker keeps its earlier file's address", () => {
    const { h: fresh, pushed } = setUp();
    const [, upload] = fresh.uploadWhatsappMedia({ route, params: { sender_id: "wa_demo" }, body: { filename: "box.png", content_type: "image/png", data: PNG.toString("base64") } });
    fresh.sendWhatsappMessage({ route, params: { sender_id: "wa_demo" }, body: { to: "+447700900123", kind: "image", file_id: upload.data.file_id } });
    const photo = pushed.at(-1).changes[0].payload;
    expect(photo.media).toMatchObject({ id: upload.data.file_id, content_type: "image/png", name: "box.png", url: `http://127.0.0.1:9/__whatsapp/media?id=${upload.data.file_id}` });
    fresh.sendWhatsappMessage({ route, params: { sender_id: "wa_demo" }, body: { to: "+447700900123", kind: "sticker", file_id: upload.data.file_id } });
    expect(pushed.at(-1).changes[0].payload.media.url).toBe(photo.media.url);
  });

  it("the service serves the uploaded bytes with their type; an unknown file is 404", async () => {
    const { startFakeService } = await import("./server.mjs");
    const service = await startFakeService({ port: 0 });
    try {
      const login = await fetch(`${service.url}/auth/login-with-password`, {
        method: "POST",
        headers: { "Content-Type": "application/json" },
        body: JSON.stringify({ email: "demo@quillmere.test", password: "demo-password" }),
      });
      const headers = { Authorization: `Bearer ${(await login.json()).data.token}`, "Content-Type": "application/json" };
      const answer = await fetch(`${service.url}/whatsapp-senders/wa_demo/media`, { method: "POST", headers, body: JSON.stringify({ filename: "box.png", content_type: "image/png", data: PNG.toString("base64") }) });
      const { data } = await answer.json();
      const media = await fetch(`${service.url}/__whatsapp/media?id=${encodeURIComponent(data.file_id)}`);
      expect([media.status, media.headers.get("content-type")]).toEqual([200, "image/png"]);
      expect(Buffer.from(await media.arrayBuffer())).toEqual(PNG);
      expect((await fetch(`${service.url}/__whatsapp/media?id=wf_nothing`)).status).toBe(404);
    } finally {
      await service.close();
    }
  });
});
