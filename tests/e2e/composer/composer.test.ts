// The composer and snippets in Chromium against the stand-in: the composer
// preview page (a development page the test build asks for) on the seeded
// text thread and teammate chat, a fake microphone for voice notes, and the
// Snippets tab of the settings dialog.
import { resolve } from "node:path";
import type { Locator, Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { shot } from "../support/standIn";
import { useStandInWorld } from "../support/world";

const SCREENSHOTS = resolve("out/e2e-composer");
// A 1×1 PNG.
const PNG = Buffer.from("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==", "base64");

const stand = useStandInWorld({
  start: {
    env: { QUILLMERE_DEV_PAGES: "1" },
    browserArgs: ["--use-fake-device-for-media-stream", "--use-fake-ui-for-media-stream", "--autoplay-policy=no-user-gesture-required"],
  },
});
const { world } = stand;

async function openPreview({ dark = false } = {}): Promise<Page> {
  const { page } = await stand.open({ path: "/dev/composer", dark, width: 1100, height: 900, contextOptions: { permissions: ["microphone"] } });
  await page.getByRole("heading", { name: "Composer preview" }).waitFor();
  // The seeded conversation arrives with the first sync; until then the composer is disabled.
  await section(page, "Texts with").getByRole("textbox").and(page.locator(":enabled")).waitFor();
  return page;
}

const section = (page: Page, title: string): Locator => page.locator("section", { has: page.getByRole("heading", { name: new RegExp(`^${title}`) }) });

/** The settings dialog on its Snippets tab, from a freshly signed-in home. */
async function openSnippetsTab({ dark = false } = {}) {
  const { page } = await stand.open({ dark, width: 1400, height: 900 });
  const dialog = page.getByRole("dialog", { name: "Settings" });
  // The shortcut answers once the home is on screen.
  await until(
    async () => {
      if (!(await dialog.isVisible())) await page.keyboard.press("Control+Comma");
      return dialog.isVisible();
    },
    Boolean,
    20_000,
  );
  await dialog.getByRole("button", { name: "Snippets" }).click();
  await dialog.getByRole("row", { name: "Greeting" }).waitFor();
  return { page, dialog };
}

async function until<T>(read: () => Promise<T>, ok: (value: T) => boolean, timeoutMs = 10_000): Promise<T> {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const value = await read();
    if (ok(value) || Date.now() > end) return value;
    await new Promise((r) => setTimeout(r, 100));
  }
}

describe("sending", () => {
  it("a typed text reaches the service with its body and comes back through sync", async () => {
    const page = await openPreview();
    const texts = section(page, "Texts with");
    const box = texts.getByRole("textbox");
    await box.click();
    await box.pressSequentially("Hello Ada");
    await box.press("Shift+Enter");
    await box.pressSequentially("See you at three");
    await box.press("Enter");
    const sent = await until(() => world.requests("sendSmsMessage"), (r) => r.length > 0);
    expect(sent.map((r) => r.body)).toEqual([{ to: "+15550100201", body: "Hello Ada\nSee you at three", media_ids: [] }]);
    expect(await box.inputValue()).toBe("");
    // The bubble comes from the live frame the service pushed.
    await texts.getByRole("list", { name: "Sent" }).getByText("Hello Ada").waitFor();
    const frames = (await world.control("GET", "/__control/ws/frames")).frames as Array<{ frame: { type: string; conversation_id?: string; stopped?: boolean } }>;
    const typing = frames.map((f) => f.frame).filter((f) => f.type === "typing");
    expect(typing[0]).toMatchObject({ conversation_id: "conv_ada", stopped: false });
    expect(typing.at(-1)).toMatchObject({ conversation_id: "conv_ada", stopped: true });
  });

  it("a picture goes up through the media upload before the text", async () => {
    const page = await openPreview();
    const texts = section(page, "Texts with");
    await texts.locator("input[data-composer-files]").setInputFiles({ name: "dot.png", mimeType: "image/png", buffer: PNG });
    await texts.getByRole("img", { name: "dot.png" }).waitFor();
    await texts.getByRole("textbox").fill("A picture");
    await texts.getByRole("button", { name: "Send" }).click();
    const sms = await until(() => world.requests("sendSmsMessage"), (r) => r.length > 0);
    const uploads = await world.requests("uploadSmsMedia");
    expect(uploads.map((r) => r.body)).toEqual([{ filename: "dot.png", content_type: "image/png", data: PNG.toString("base64") }]);
    const held = await world.control("GET", "/__control/composer");
    expect(sms[0]!.body).toEqual({ to: "+15550100201", body: "A picture", media_ids: [held.media[0].team_file_id] });
    await texts.getByText("1 picture(s) · sent").waitFor();
    await expect(texts.getByRole("img", { name: "dot.png" }).count()).resolves.toBe(0);
  });

  it("a refused send shows the service's text and gives the draft back", async () => {
    await world.control("POST", "/__control/fail", { operation: "sendSmsMessage", status: 502 });
    const page = await openPreview();
    const box = section(page, "Texts with").getByRole("textbox");
    await box.fill("Try this");
    await box.press("Enter");
    await page.getByText("SMS could not be sent; safe to retry").waitFor();
    await until(() => box.inputValue(), (v) => v === "Try this");
    expect(await box.inputValue()).toBe("Try this");
  });

  it("an upload a gateway refuses with its own page shows the composer's text, not the page", async () => {
    await world.control("POST", "/__control/fail", { operation: "uploadSmsMedia", status: 413, page: "<html><body>413 Payload Too Large</body></html>" });
    const page = await openPreview();
    const texts = section(page, "Texts with");
    await texts.locator("input[data-composer-files]").setInputFiles({ name: "dot.png", mimeType: "image/png", buffer: PNG });
    await texts.getByRole("img", { name: "dot.png" }).waitFor();
    await texts.getByRole("textbox").fill("A picture");
    await texts.getByRole("button", { name: "Send" }).click();
    await page.getByText("Media upload failed").waitFor();
    expect(await page.getByText(/Generic Error|Payload Too Large/).count()).toBe(0);
    expect(await world.requests("sendSmsMessage")).toEqual([]);
  });

  it("a teammate message reaches the chat", async () => {
    const page = await openPreview();
    const chat = section(page, "Chat with a teammate");
    await chat.getByRole("textbox").fill("Lunch?");
    await chat.getByRole("textbox").press("Enter");
    await chat.getByRole("list", { name: "Sent" }).getByText("Lunch?").waitFor();
    expect((await world.requests("sendMessage")).map((r) => r.body)).toEqual([{ to_user_id: "usr_sam", body: "Lunch?" }]);
  });
});

describe("voice notes", () => {
  it("records from the microphone with the page's own encoder, reviews and sends", async () => {
    const page = await openPreview();
    // Keep hold of the streams the page asks for, to see them let go.
    await page.evaluate(() => {
      const ask = navigator.mediaDevices.getUserMedia.bind(navigator.mediaDevices);
      const held: MediaStream[] = ((window as unknown as { heldStreams: MediaStream[] }).heldStreams = []);
      navigator.mediaDevices.getUserMedia = async (constraints) => {
        const stream = await ask(constraints);
        held.push(stream);
        return stream;
      };
      // The encoder runs as an audio worklet; note where its module comes from.
      const addModule = AudioWorklet.prototype.addModule;
      const modules: string[] = ((window as unknown as { encoderModules: string[] }).encoderModules = []);
      AudioWorklet.prototype.addModule = function (url: string | URL, options?: WorkletOptions) {
        modules.push(new URL(url, location.href).href);
        return addModule.call(this, url, options);
      };
    });
    const liveTracks = () => page.evaluate(() => (window as unknown as { heldStreams: MediaStream[] }).heldStreams.flatMap((s) => s.getTracks()).filter((t) => t.readyState === "live").length);
    const voice = section(page, "Voice notes");
    await voice.getByRole("button", { name: "Record a voice note" }).click();
    await voice.getByRole("button", { name: "Stop recording" }).waitFor();
    await page.waitForTimeout(1600);
    expect(await liveTracks()).toBe(1);
    await shot(page, SCREENSHOTS, "recording-light");
    await voice.getByRole("button", { name: "Stop recording" }).click();
    await voice.getByRole("button", { name: "Play voice note" }).waitFor();
    expect(await liveTracks()).toBe(0);
    // A couple of seconds were recorded: at least one, as whole seconds.
    const length = await voice.locator("[data-voice=review] span.tabular-nums").textContent();
    expect(length).toMatch(/^0:0[1-9]$/);
    await shot(page, SCREENSHOTS, "review-light");
    // The encoder worker came from the page's own assets.
    const modules = await page.evaluate(() => (window as unknown as { encoderModules: string[] }).encoderModules);
    expect(modules).toHaveLength(1);
    const worker = new URL(modules[0]!);
    expect(worker.origin).toBe(world.site.url);
    expect(worker.pathname).toMatch(/^\/assets\/encoderWorker/);
    await voice.getByRole("button", { name: "Send the voice note" }).click();
    const line = voice.getByRole("list", { name: "Sent" }).getByText(/voice-note\.ogg · audio\/ogg · \d+(\.\d)? (KB|B|MB)/);
    await line.waitFor();
    const size = (await line.textContent())!;
    expect(size).not.toMatch(/ 0 B/);
    await voice.getByRole("button", { name: "Record a voice note" }).waitFor();
  });
});

describe("snippets", () => {
  it("the slash menu offers this number's snippets and fills one", async () => {
    const page = await openPreview();
    const texts = section(page, "Texts with");
    const box = texts.getByRole("textbox");
    await box.click();
    await box.pressSequentially("/");
    const menu = texts.getByRole("listbox", { name: "Snippets" });
    await menu.waitFor();
    const names = await menu.getByRole("option").allTextContents();
    expect(names.map((n) => n.split(/Hi |We're /)[0])).toEqual(["Greeting", "Opening hours"]);
    await shot(page, SCREENSHOTS, "slash-menu-light");
    await box.press("Enter");
    expect(await box.inputValue()).toBe("Hi Ada, thanks for getting in touch!");
  });

  it("Settings → Snippets creates, edits and deletes one", async () => {
    const { page, dialog } = await openSnippetsTab();
    await dialog.getByRole("heading", { name: "Snippets" }).waitFor();

    await dialog.getByRole("button", { name: "New snippet" }).click();
    const editor = page.getByRole("dialog", { name: "New snippet" });
    await editor.getByLabel("Name").fill("Pricing");
    const message = editor.getByLabel("Message");
    await message.pressSequentially("Hello {{fi");
    const variables = editor.getByRole("dialog", { name: "Insert a variable" });
    await variables.waitFor();
    // Escape closes the variable menu only, until the typed text changes.
    await message.press("Escape");
    await variables.waitFor({ state: "detached" });
    expect(await editor.isVisible()).toBe(true);
    await message.pressSequentially("r");
    await variables.waitFor();
    await message.press("Enter");
    expect(await message.inputValue()).toBe("Hello {{first_name | there}}");
    await message.pressSequentially(", plans start at €10.");
    await editor.getByText("49 characters · 1 SMS").waitFor();
    await editor.getByRole("button", { name: "Create snippet" }).click();
    await page.getByText("Snippet created").waitFor();
    await dialog.getByRole("row", { name: "Pricing" }).waitFor();
    const created = await world.requests("createSnippet");
    expect(created.map((r) => r.body)).toEqual([{ name: "Pricing", body: "Hello {{first_name | there}}, plans start at €10.", visibility: "team", number_ids: [] }]);

    await dialog.getByRole("row", { name: "Pricing" }).click();
    const edit = page.getByRole("dialog", { name: "Edit snippet" });
    await edit.getByRole("button", { name: "Just me" }).click();
    await edit.getByRole("button", { name: "Only these numbers" }).click();
    await edit.getByText("Support desk").click();
    await edit.getByRole("button", { name: "Save changes" }).click();
    await page.getByText("Snippet updated").waitFor();
    const row = dialog.getByRole("row", { name: "Pricing" });
    await row.getByText("Just me").waitFor();
    await row.getByText("Support desk").waitFor();
    expect((await world.requests("updateSnippet")).map((r) => r.body)).toEqual([
      { name: "Pricing", body: "Hello {{first_name | there}}, plans start at €10.", visibility: "personal", number_ids: ["pn_support"] },
    ]);

    await row.getByRole("button", { name: "Snippet actions" }).click();
    await page.getByRole("menuitem", { name: "Delete snippet" }).click();
    const confirm = page.getByRole("dialog", { name: "Delete snippet" });
    await confirm.getByText("will be gone from your own list.").waitFor();
    await confirm.getByRole("button", { name: "Delete snippet" }).click();
    await page.getByText("Snippet deleted").waitFor();
    await row.waitFor({ state: "detached" });
    expect(world.fixtures.snippets.map((s: { name: string }) => s.name)).toEqual(["Greeting", "Opening hours", "Support ticket"]);
  });
});

describe("attachments in a phone thread", () => {
  it.each([
    ["offered while MMS is on and the number's MMS is enabled", true, "enabled", 1],
    ["not offered when the number's MMS is not enabled", true, "disabled", 0],
    ["not offered while MMS is off for the workspace", false, "enabled", 0],
  ])("%s", async (_, flag, mmsStatus, buttons) => {
    const number = world.fixtures.account.phoneNumber;
    const config = world.fixtures.answers.runtimeConfigHandler.config;
    const before = { mms: number.mms_status, flag: config.enable_mms_web };
    number.mms_status = mmsStatus;
    config.enable_mms_web = flag;
    try {
      const { page } = await stand.open({ width: 1300, height: 800 });
      await page.locator("[data-conversation-row=conv_ada]").getByRole("button", { name: "Ada Lovell" }).click();
      const box = page.getByRole("textbox", { name: "Message" }).or(page.getByPlaceholder("Message")).first();
      await box.waitFor();
      // The number's row and the flags are in by the time its thread's list is drawn.
      await page.waitForSelector("[data-thread-list][data-placed]", { timeout: 30_000 });
      await until(() => page.getByRole("button", { name: "Attach photo" }).count(), (n) => n === buttons);
      expect(await page.getByRole("button", { name: "Attach photo" }).count()).toBe(buttons);
      if (buttons === 0) {
        await box.click();
        await box.pressSequentially("No pictures here");
        await shot(page, SCREENSHOTS, `phone-thread-no-attachments-${flag ? "number" : "workspace"}`);
      }
    } finally {
      number.mms_status = before.mms;
      config.enable_mms_web = before.flag;
    }
  });
});

describe("screens", () => {
  it.each(["light", "dark"] as const)("of the composer and the snippets tab, %s", async (mode) => {
    const dark = mode === "dark";
    const page = await openPreview({ dark });
    const texts = section(page, "Texts with");
    await texts.locator("input[data-composer-files]").setInputFiles([
      { name: "dot.png", mimeType: "image/png", buffer: PNG },
      { name: "notes.pdf", mimeType: "application/pdf", buffer: Buffer.alloc(2300) },
    ]);
    await texts.getByRole("textbox").fill("Two files and a line of text");
    await shot(page, SCREENSHOTS, `composer-${mode}`);
    const voice = section(page, "Voice notes");
    await voice.getByRole("textbox").fill("Note /");
    await voice.getByRole("listbox", { name: "Snippets" }).waitFor();
    await shot(page, SCREENSHOTS, `slash-menu-${mode}`);

    const { page: home, dialog } = await openSnippetsTab({ dark });
    await shot(home, SCREENSHOTS, `snippets-tab-${mode}`);
    await dialog.getByRole("row", { name: "Greeting" }).click();
    await home.getByRole("dialog", { name: "Edit snippet" }).waitFor();
    await shot(home, SCREENSHOTS, `snippet-editor-${mode}`);
  });
});
