// WhatsApp sending in Chromium against the stand-in: a text going out and
// its ticks, the prompt cards of closed windows, a window closing while the
// thread is open, a multi-file send stopping at a failed upload, contact
// cards, replies, read receipts, and the senders' settings; screenshots of
// each state, light and dark.
import { resolve } from "node:path";
import { crc32, deflateSync } from "node:zlib";
import type { Page } from "playwright-core";
import { describe, expect, it, vi } from "vitest";
import { openSettingsTab } from "../support/locators";
import { shot } from "../support/standIn";
import { pollWithin, useStandInWorld } from "../support/world";

const SCREENSHOTS = resolve("out/e2e-whatsapp");
// Each case signs in and syncs a whole account first; a busy machine needs the room.
vi.setConfig({ testTimeout: 240_000 });
const poll = pollWithin(30_000, 250);
const stand = useStandInWorld({ clear: ["/__control/rules", "/__control/requests"] });
const { world } = stand;

async function open(options: { dark?: boolean; width?: number; height?: number } = {}): Promise<Page> {
  const opened = await stand.open(options);
  const page = opened.page;
  page.setDefaultTimeout(60_000);
  page.on("pageerror", (error) => console.log("page error:", error.message));
  await page.getByRole("button", { name: "Demo on WhatsApp" }).first().click();
  return page;
}

async function openChat(id: string, options: { dark?: boolean; width?: number; height?: number } = {}): Promise<Page> {
  const page = await open(options);
  const row = page.locator(`[data-conversation-row=${id}]`);
  await row.waitFor();
  await row.locator("button").first().click();
  await page.locator(`[data-thread=whatsapp][data-conversation=${id}] [data-wa-footer]`).waitFor();
  return page;
}

/** A plain PNG picture: the top half orange, the bottom half teal. */
function twoBandPng(width: number, height: number): Buffer {
  const chunk = (type: string, data: Buffer) => {
    const body = Buffer.concat([Buffer.from(type, "ascii"), data]);
    const out = Buffer.alloc(body.length + 8);
    out.writeUInt32BE(data.length, 0);
    body.copy(out, 4);
    out.writeUInt32BE(crc32(body) >>> 0, body.length + 4);
    return out;
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header.set([8, 2, 0, 0, 0], 8);
  const rows = Buffer.alloc((width * 3 + 1) * height);
  for (let y = 0; y < height; y++) {
    const [r, g, b] = y < height / 2 ? [0xf2, 0x8c, 0x28] : [0x1a, 0x9e, 0x8f];
    for (let x = 0; x < width; x++) rows.set([r, g, b], y * (width * 3 + 1) + 1 + x * 3);
  }
  return Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]), chunk("IHDR", header), chunk("IDAT", deflateSync(rows)), chunk("IEND", Buffer.alloc(0))]);
}

const composerBox = (page: Page) => page.locator("[data-wa-footer] textarea");
const sends = async () => (await world.control("GET", "/__control/whatsapp")).sends as any[];

describe("sending", () => {
  it("sends a text: the request body, the bubble from the live frame, ticks per status", async () => {
    const page = await openChat("conv_wa_open");
    expect(await page.locator("[data-wa-window]").count()).toBe(0);
    await composerBox(page).fill("Your order ships today");
    await composerBox(page).press("Enter");
    const bubble = page.locator("[data-entry=whatsapp]", { hasText: "Your order ships today" });
    await bubble.waitFor();
    const [request] = await world.requests("sendWhatsappMessage");
    expect(request!.body).toEqual({ to: "+447700900123", kind: "text", body: "Your order ships today" });
    const id = await bubble.getAttribute("data-server-id");
    await bubble.locator("[data-ticks=sent]").waitFor();
    for (const status of ["delivered", "read"]) {
      await world.control("POST", "/__control/status", { entity: "whatsapp_message", id, status });
      await bubble.locator(`[data-ticks=${status}]`).waitFor();
    }
    await world.control("POST", "/__control/status", { entity: "whatsapp_message", id, status: "failed", error: { title: "Re-engagement message" } });
    await bubble.getByText("Not delivered — Re-engagement message").waitFor();
    // Retry sends the text again.
    await bubble.getByRole("button", { name: "Retry" }).click();
    await poll(async () => (await sends()).length).toBe(2);
    expect((await sends())[1]).toEqual({ to: "+447700900123", kind: "text", body: "Your order ships today" });
  });

  it("a reply goes with the first message only and the bar clears", async () => {
    const page = await openChat("conv_wa_open");
    const incoming = page.locator('[data-entry][data-server-id="wm_open_3"]');
    await incoming.hover();
    await incoming.getByRole("button", { name: "Message options" }).click();
    await page.getByRole("menuitem", { name: "Reply" }).click();
    await page.locator("[data-wa-reply]", { hasText: "Brilliant, ordering now" }).waitFor();
    await shot(page, SCREENSHOTS, "reply-bar-light");
    await composerBox(page).fill("Thank you!");
    await composerBox(page).press("Enter");
    await poll(async () => (await sends()).length).toBe(1);
    expect((await sends())[0]).toMatchObject({ kind: "text", body: "Thank you!", reply_to: "wm_open_3" });
    await page.locator("[data-wa-reply]").waitFor({ state: "detached" });
  });

  it("stops a three-file send at the failed second upload, keeps two files, and does not send the first again", async () => {
    await world.control("POST", "/__control/fail", { operation: "uploadWhatsappMedia", status: 500, body: { success: false, message: "Storage is busy", errors: [{ code: "busy", title: "Storage is busy", detail: "Storage is busy" }] }, after: 1, times: 1 });
    const page = await openChat("conv_wa_open");
    const png = Buffer.from("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==", "base64");
    await page.locator("[data-wa-footer] input[data-composer-files]").setInputFiles([
      { name: "one.png", mimeType: "image/png", buffer: png },
      { name: "two.png", mimeType: "image/png", buffer: png },
      { name: "three.pdf", mimeType: "application/pdf", buffer: Buffer.from("%PDF-1.4\n%%EOF\n") },
    ]);
    await composerBox(page).fill("Photos of the parcel");
    await page.locator("[data-wa-footer]").getByRole("button", { name: "Send 3" }).click();
    await page.getByText("Storage is busy").first().waitFor();
    await page.locator("[data-wa-footer]").getByRole("button", { name: "Send 2" }).waitFor();
    expect(await composerBox(page).inputValue()).toBe("");
    expect(await sends()).toEqual([{ to: "+447700900123", kind: "image", file_id: expect.stringMatching(/^wf_/), caption: "Photos of the parcel" }]);
    await shot(page, SCREENSHOTS, "multi-file-failed-light");
    await page.locator("[data-wa-footer]").getByRole("button", { name: "Send 2" }).click();
    await poll(async () => (await sends()).length).toBe(3);
    expect((await sends()).slice(1).map((s) => [s.kind, s.caption])).toEqual([
      ["image", undefined],
      ["document", undefined],
    ]);
    const uploads = (await world.control("GET", "/__control/whatsapp")).uploads.map((u: any) => u.filename);
    expect(uploads).toEqual(["one.png", "two.png", "three.pdf"]);
  });

  it("shows a sent photo as the picture itself, fetched from the address its row names", async () => {
    const page = await openChat("conv_wa_open");
    await page.locator("[data-wa-footer] input[data-composer-files]").setInputFiles([{ name: "parcel.png", mimeType: "image/png", buffer: twoBandPng(240, 160) }]);
    await page.locator("[data-wa-footer]").getByRole("button", { name: /^Send/ }).click();
    const picture = page.locator("[data-entry=whatsapp] [data-media=image] img");
    await picture.waitFor();
    await poll(() => picture.evaluate((img: HTMLImageElement) => img.complete && img.naturalWidth)).toBe(240);
    expect(await page.locator("[data-entry=whatsapp] [data-media=downloading]").count()).toBe(0);
    const [upload] = (await world.control("GET", "/__control/whatsapp")).uploads;
    expect(await picture.getAttribute("src")).toBe(`${world.service.url}/__whatsapp/media?id=${upload.file_id}`);
    await shot(page, SCREENSHOTS, "sent-photo-light");
  });

  it("shares the business card first, then two contacts", async () => {
    const page = await openChat("conv_wa_open");
    await page.locator("[data-wa-footer]").getByRole("button", { name: "Attach" }).click();
    await shot(page, SCREENSHOTS, "attach-menu-light");
    await page.getByRole("menuitem", { name: /Contact/ }).click();
    const panel = page.locator("[data-wa-share]");
    await panel.waitFor();
    const boxes = panel.getByRole("checkbox");
    await boxes.nth(2).check();
    await boxes.nth(0).check();
    await boxes.nth(1).check();
    await shot(page, SCREENSHOTS, "share-panel-light");
    const names = await panel.locator("li").evaluateAll((els) => els.slice(0, 3).map((el) => el.querySelector("span span")!.textContent));
    await panel.getByRole("button", { name: "Send 3 contacts" }).click();
    await panel.waitFor({ state: "detached" });
    const [sent] = await sends();
    expect(sent.kind).toBe("contacts");
    expect(sent.contacts.map((c: any) => c.name)).toEqual(["Demo on WhatsApp", names[1], names[2]]);
    expect(sent.contacts[0].phones).toEqual(["+15550100120"]);
  });
});

describe("the window", () => {
  it.each([
    ["conv_wa_closed", "Ana Souza hasn't written in over 24 hours", "Choose a template", /The 24-hour window closed/],
    ["conv_wa_waiting", "Waiting for Liam Carter to reply", "Send another template", /The 24-hour window closed/],
    ["conv_wa_new", "Start the conversation with a template", "Choose a template", null],
  ])("%s shows its card with the button focused", async (id, title, button, line) => {
    const page = await openChat(id);
    await page.getByText(title).waitFor();
    const focused = await page.evaluate(() => document.activeElement?.textContent);
    expect(focused).toBe(button);
    expect(await composerBox(page).isVisible()).toBe(false);
    if (line) expect(await page.locator("[data-wa-window]").textContent()).toMatch(line);
    await shot(page, SCREENSHOTS, `card-${id}-light`);
  });

  it("a window expiring while the thread is open flips to the card without a reload; a reply reopens it", async () => {
    const page = await openChat("conv_wa_closing");
    await world.control("POST", "/__control/whatsapp/window", { conversation_id: "conv_wa_closing", expires_in_ms: 9 * 60_000 + 30_000 });
    await page.locator("[data-wa-window]", { hasText: "You can reply freely for another 10 m" }).waitFor();
    await shot(page, SCREENSHOTS, "window-closing-light");
    await world.control("POST", "/__control/whatsapp/window", { conversation_id: "conv_wa_closing", expires_in_ms: 3_000 });
    await page.locator("[data-wa-window]", { hasText: "You can reply freely for another 1 m" }).waitFor();
    expect(await composerBox(page).isVisible()).toBe(true);
    await page.getByText("Jonas Berg hasn't written in over 24 hours").waitFor({ timeout: 15_000 });
    expect(await composerBox(page).isVisible()).toBe(false);
    await world.control("POST", "/__control/inbound", { kind: "whatsapp", conversation_id: "conv_wa_closing", body: "Still there?" });
    await composerBox(page).waitFor({ state: "visible" });
  });

  it("a chat of the inbox opens on the message its row shows; a text goes inside its window, and a closed window shows the card", async () => {
    const page = await openChat("conv_inbox_wa_margaret");
    const row = page.locator("[data-conversation-row=conv_inbox_wa_margaret]");
    expect(await row.textContent()).toContain("Is the order ready?");
    const thread = page.locator("[data-thread=whatsapp][data-conversation=conv_inbox_wa_margaret]");
    await thread.locator('[data-entry=whatsapp][data-server-id="wam_conv_inbox_wa_margaret"]', { hasText: "Is the order ready?" }).waitFor();
    expect(await thread.getByText("No messages yet").count()).toBe(0);
    await composerBox(page).fill("It is, come by at four");
    await composerBox(page).press("Enter");
    await thread.locator("[data-entry=whatsapp]", { hasText: "It is, come by at four" }).waitFor();
    const [request] = await world.requests("sendWhatsappMessage");
    expect(request!.body).toEqual({ to: "+15550100208", kind: "text", body: "It is, come by at four" });
    await world.control("POST", "/__control/whatsapp/window", { conversation_id: "conv_inbox_wa_margaret", expires_in_ms: -60_000 });
    await page.getByText("Margaret hasn't written in over 24 hours").waitFor();
    expect(await composerBox(page).isVisible()).toBe(false);
  });

  it("refuses a send the service says is outside the window and gives the draft back", async () => {
    const page = await openChat("conv_wa_open");
    await world.control("POST", "/__control/fail", { operation: "sendWhatsappMessage", status: 400, message: "Bad request / window closed", times: 1 });
    await composerBox(page).fill("Are you there?");
    await composerBox(page).press("Enter");
    await page.getByText("Bad request / window closed").first().waitFor();
    expect(await composerBox(page).inputValue()).toBe("Are you there?");
  });
});

describe("the draft chat", () => {
  it("its header's link saves the number as a contact, and the chat takes the saved name", async () => {
    const page = await open();
    await page.getByRole("button", { name: "Create" }).click();
    await page.getByRole("menuitem", { name: "Message" }).click();
    const dialog = page.getByRole("dialog", { name: "New message" });
    await dialog.getByRole("button", { name: "Message from" }).click();
    await page.getByRole("menuitemcheckbox", { name: /Demo on WhatsApp/ }).click();
    // A ticked line leaves its menu open; Escape closes the menu, not the dialog.
    if (await page.getByRole("menu").isVisible()) await page.keyboard.press("Escape");
    await page.getByRole("menu").waitFor({ state: "hidden" });
    await dialog.getByRole("textbox", { name: "Search contacts or enter a number" }).fill("+1 415 555 0177");
    await dialog.getByRole("option", { name: /415/ }).first().click();
    const draft = page.locator("[data-thread=whatsapp-draft]");
    await draft.getByText("New chat on Demo on WhatsApp · nothing is sent until a template goes").waitFor();
    const link = draft.getByRole("button", { name: /^Save .* as a contact$/ });
    await shot(page, SCREENSHOTS, "draft-chat-light");
    await link.click();
    const panel = page.getByRole("region", { name: "New contact" });
    await panel.waitFor();
    expect(await panel.getByRole("textbox", { name: "Phone number" }).inputValue()).toMatch(/415/);
    await panel.getByRole("textbox", { name: "Name" }).fill("Noor Haddad");
    await panel.getByRole("button", { name: "Save contact" }).click();
    await draft.getByRole("button", { name: "Contact Noor Haddad" }).waitFor();
    await draft.getByText("(415) 555-0177", { exact: true }).waitFor();
    const [created] = await world.requests("createTeamContact");
    expect(created!.body).toMatchObject({ first_name: "Noor", last_name: "Haddad", phone_e164: "+14155550177" });
    await shot(page, SCREENSHOTS, "draft-chat-saved-light");
    // Once saved, the link opens the contact itself.
    await draft.getByRole("button", { name: "Contact Noor Haddad" }).click();
    await page.getByRole("region", { name: "Contact" }).getByText("Noor Haddad").first().waitFor();
  });
});

describe("read receipts", () => {
  it("reports once per newest incoming message, and again after a failed report", async () => {
    const page = await openChat("conv_wa_open");
    const reads = async () => (await world.requests("markWhatsappConversationRead")).length;
    await poll(reads).toBe(1);
    await world.control("POST", "/__control/inbound", { kind: "whatsapp", conversation_id: "conv_wa_open", body: "One more thing" });
    await page.getByText("One more thing").first().waitFor();
    await poll(reads).toBe(2);
    await world.control("POST", "/__control/fail", { operation: "markWhatsappConversationRead", status: 500, times: 1 });
    await world.control("POST", "/__control/inbound", { kind: "whatsapp", conversation_id: "conv_wa_open", body: "And another" });
    await page.getByText("And another").first().waitFor();
    await poll(reads).toBe(3);
    await world.control("POST", "/__control/inbound", { kind: "whatsapp", conversation_id: "conv_wa_open", body: "Last one" });
    await page.getByText("Last one").first().waitFor();
    await poll(reads).toBe(4);
    const statuses = (await world.requests("markWhatsappConversationRead")).map((r) => r.status);
    expect(statuses).toEqual([200, 200, 500, 200]);
  });
});

/** "mod+," → WhatsApp. */
async function openSenders(options: { dark?: boolean } = {}): Promise<Page> {
  const opened = await stand.open(options);
  const page = opened.page;
  page.setDefaultTimeout(60_000);
  await page.locator("[data-home]").waitFor();
  await openSettingsTab(page, "WhatsApp");
  await page.getByRole("row", { name: "Demo on WhatsApp" }).waitFor();
  return page;
}

describe("settings", () => {
  it("renames a sender and stops at a failing add", async () => {
    const page = await openSenders();
    await page.getByRole("row", { name: "Demo on WhatsApp" }).click();
    await page.getByRole("button", { name: "Edit name" }).click();
    await page.getByRole("textbox", { name: "Name" }).fill("Support line");
    await page.getByRole("button", { name: "Save" }).first().click();
    await page.getByRole("button", { name: "Edit name" }).filter({ hasText: "Support line" }).waitFor();
    expect((await world.requests("renameWhatsappSender"))[0]!.body).toEqual({ display_name: "Support line" });

    // The second of three adds fails: the third is not tried.
    await world.control("POST", "/__control/fail", { operation: "addWhatsappSenderUser", status: 500, after: 1, times: 1 });
    await page.getByRole("button", { name: "Manage users" }).click();
    const dialog = page.getByRole("dialog", { name: "Users" });
    await dialog.getByRole("button", { name: "Add user" }).click();
    for (const name of [/Sam Teammate/, /Kai Nakamura/, /Rita Ortega/]) await page.getByRole("checkbox", { name }).first().click();
    await page.getByRole("button", { name: "Add (3)" }).click();
    await page.getByText("Could not add that teammate").waitFor();
    const added = (await world.requests("addWhatsappSenderUser")).map((r) => r.body.user_id);
    expect(added).toHaveLength(2);
    await poll(() => dialog.locator(`[data-user=${added[0]}]`).count()).toBe(1);
    await shot(page, SCREENSHOTS, "users-dialog-failed-add-light");
  });
});

describe("screenshots", () => {
  for (const dark of [false, true]) {
    const mode = dark ? "dark" : "light";
    it(`thread states and settings (${mode})`, async () => {
      let page = await openChat("conv_wa_open", { dark });
      await shot(page, SCREENSHOTS, `thread-open-${mode}`);
      await page.locator("[data-wa-footer]").getByRole("button", { name: "Attach" }).click();
      await shot(page, SCREENSHOTS, `attach-menu-${mode}`);
      await page.getByRole("menuitem", { name: /Contact/ }).click();
      await page.locator("[data-wa-share]").waitFor();
      await shot(page, SCREENSHOTS, `share-panel-${mode}`);
      for (const id of ["conv_wa_closing", "conv_wa_closed", "conv_wa_waiting", "conv_wa_new"]) {
        await page.locator(`[data-conversation-row=${id}] button`).first().click();
        await page.locator(`[data-thread=whatsapp][data-conversation=${id}] [data-wa-footer]`).waitFor();
        await shot(page, SCREENSHOTS, `thread-${id}-${mode}`);
      }
      await stand.closeContexts();
      page = await openSenders({ dark });
      await shot(page, SCREENSHOTS, `settings-list-${mode}`);
      await page.getByRole("row", { name: "Demo on WhatsApp" }).click();
      await page.getByRole("button", { name: "Manage users" }).waitFor();
      await shot(page, SCREENSHOTS, `sender-settings-${mode}`);
      await page.getByRole("button", { name: "Manage users" }).click();
      await shot(page, SCREENSHOTS, `users-dialog-${mode}`);
    });
  }
});
