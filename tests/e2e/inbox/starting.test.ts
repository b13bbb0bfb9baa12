// Starting and opening conversations in Chromium against the stand-in: the
// first text to a number with no conversation, an Activity item whose
// conversation the chosen folder hides, the first message to a teammate
// without a chat, WhatsApp headers named as their rows, and snippets filled
// from the thread's contact and the viewer.
import { resolve } from "node:path";
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { shot } from "../support/standIn";
import { useStandInWorld } from "../support/world";

const SCREENSHOTS = resolve("out/e2e-inbox-starting");

const stand = useStandInWorld({ clear: ["/__control/rules"] });
const { world } = stand;

async function open(options: { dark?: boolean } = {}): Promise<Page> {
  const signed = await stand.open(options);
  const page = signed.page;
  page.on("pageerror", (error) => console.log("page error:", error.message));
  await page.waitForSelector("[data-conversation-row=conv_ada]", { timeout: 30_000 });
  return page;
}

const header = (page: Page) => page.locator("[data-thread-header]");
const title = (page: Page) => header(page).locator("[data-thread-title]");
const composer = (page: Page) => page.locator("section[data-thread] textarea:enabled");
const rowIds = (page: Page) =>
  page
    .locator("[data-conversation-list]")
    .first()
    .locator("[data-conversation-row]")
    .evaluateAll((rows) => rows.map((r) => r.getAttribute("data-conversation-row")));

async function newMessage(page: Page, query: string) {
  await page.getByRole("button", { name: "Create" }).click();
  await page.getByRole("menuitem", { name: "Message" }).click();
  const dialog = page.getByRole("dialog", { name: "New message" });
  await dialog.getByRole("textbox").fill(query);
  return dialog;
}

/** A frame of synced changes, pushed to the page as the service's sync would. */
async function pushChanges(changes: unknown[]) {
  await world.control("POST", "/__control/ws/push", { message: { type: "history_sync_frame", cursor: `start-${Date.now()}`, done: true, has_more: false, reset: false, changes } });
}

describe("a phone conversation that does not exist yet", () => {
  it("New message to an unused number opens an empty thread whose first text starts the conversation", async () => {
    const page = await open();
    const before = await rowIds(page);
    const dialog = await newMessage(page, "+1 415 555 0199");
    await dialog.getByRole("option", { name: /Message \(415\) 555-0199/ }).click();

    await expect.poll(() => title(page).textContent(), { timeout: 15_000 }).toBe("(415) 555-0199");
    await page.getByText("No messages or calls yet").waitFor();
    expect(await page.getByText("Conversation not found").count()).toBe(0);
    await header(page).getByRole("button", { name: "Save (415) 555-0199 as a contact" }).waitFor();
    await shot(page, SCREENSHOTS, "unstarted-phone-light");

    await composer(page).fill("Hello from Quillmere");
    await composer(page).press("Enter");
    await expect.poll(async () => (await world.requests("sendSmsMessage")).map((r) => r.body)).toEqual([{ to: "+14155550199", body: "Hello from Quillmere", media_ids: [] }]);

    // The synced conversation joins the list, selected in the placeholder's place, with the text as its preview.
    await expect.poll(async () => (await rowIds(page)).filter((id) => !before.includes(id)), { timeout: 15_000 }).toEqual([expect.stringMatching(/^conv_composer_/)]);
    const [started] = (await rowIds(page)).filter((id) => !before.includes(id));
    const row = page.locator(`[data-conversation-row=${started}]`);
    await expect.poll(() => row.getAttribute("data-selected")).toBe("true");
    expect(await row.textContent()).toContain("You: Hello from Quillmere");
    await page.locator("[data-thread-list]").getByText("Hello from Quillmere").waitFor();
    expect(await title(page).textContent()).toBe("(415) 555-0199");
    await composer(page).waitFor();
    await shot(page, SCREENSHOTS, "started-phone-light");
  });

  it("a contact panel's Message opens the empty thread on the chosen number, named after the contact", async () => {
    const page = await open();
    await pushChanges([{ entity: "contact", change_type: "upsert", entity_id: "ct_nora", payload: { id: "ct_nora", team_id: "team_demo", first_name: "Nora", last_name: "Quint", phone_e164: "+14155550166", is_deleted: false } }]);
    await page.getByRole("button", { name: "Contacts", exact: true }).first().click();
    await page.getByTestId("contact-list").getByRole("button", { name: /^Nora Quint/ }).click();
    const contact = page.getByRole("region", { name: "Contact", exact: true });
    await contact.getByRole("button", { name: "Message" }).click();
    await page.getByRole("menuitem", { name: /Main line/ }).click();

    await expect.poll(() => title(page).textContent(), { timeout: 15_000 }).toBe("Nora Quint");
    await page.getByText("No messages or calls yet").waitFor();
    await header(page).getByRole("button", { name: "Contact Nora Quint" }).waitFor();
    await composer(page).fill("Your order is ready");
    await composer(page).press("Enter");
    const row = page.locator("[data-conversation-row][data-selected]");
    await expect.poll(() => row.textContent(), { timeout: 15_000 }).toContain("You: Your order is ready");
    expect(await row.locator("[data-row-title]").textContent()).toBe("Nora Quint");
    await page.locator("[data-thread-list]").getByText("Your order is ready").waitFor();
  });

  it("an Activity item opens its conversation while the Follow up folder hides it", async () => {
    const page = await open();
    await page.locator('[data-nav="activity"] [data-activity-badge]').waitFor({ timeout: 20_000 });
    await page.getByRole("toolbar", { name: "Filters" }).getByRole("button", { name: "Follow up", exact: true }).click();
    await expect.poll(() => rowIds(page)).not.toContain("conv_comments_margaret");

    const { notification } = await world.control("POST", "/__control/notify", { type: "mention", data: { snippet: "Can you call Margaret back today?", mentions: [] } });
    await page.locator('[data-nav="activity"]').click();
    await page.locator(`[data-notification="${notification.id}"]`).click();

    await expect.poll(() => title(page).textContent(), { timeout: 15_000 }).toBe("Margaret Hartwell");
    await page.waitForSelector("[data-thread-list][data-placed]", { timeout: 30_000 });
    expect(await page.getByText("Conversation not found").count()).toBe(0);
    // Opened at the text the notification points at.
    await page.locator("[data-thread-list] [data-tinted]").waitFor();
    await composer(page).waitFor();
    // The list keeps the folder the user chose.
    expect(await rowIds(page)).not.toContain("conv_comments_margaret");
    await shot(page, SCREENSHOTS, "activity-hidden-folder-light");
  });
});

describe("a teammate without a chat", () => {
  it("New message → teammate opens the chat with its composer; the first message starts it", async () => {
    const page = await open();
    const dialog = await newMessage(page, "Rita");
    await dialog.getByRole("option", { name: /Rita Ortega/ }).click();

    await expect.poll(() => title(page).textContent(), { timeout: 15_000 }).toBe("Rita Ortega");
    await page.getByText("No messages yet").waitFor();
    await shot(page, SCREENSHOTS, "unstarted-teammate-light");

    await composer(page).fill("Welcome aboard!");
    await composer(page).press("Enter");
    await page.locator("[data-thread-list]").getByText("Welcome aboard!").waitFor();
    expect((await world.requests("sendMessage")).map((r) => r.body)).toEqual([{ to_user_id: "usr_rita", body: "Welcome aboard!" }]);
    // The started chat joins the team list, selected; the thread stays.
    const started = page.locator("[data-conversation-row][data-selected]");
    await expect.poll(() => started.textContent(), { timeout: 15_000 }).toContain("Rita Ortega");
    expect(await started.textContent()).toContain("You: Welcome aboard!");
    expect(await page.locator("[data-thread-list]").getByText("Welcome aboard!").count()).toBe(1);
    await composer(page).waitFor();
    await shot(page, SCREENSHOTS, "started-teammate-light");
  });
});

describe("WhatsApp headers", () => {
  it("name the chat as its list row: the saved contact, else the number, with the contact link", async () => {
    const page = await open();
    await pushChanges([
      { entity: "contact", change_type: "upsert", entity_id: "ct_priya", payload: { id: "ct_priya", team_id: "team_demo", first_name: "Priya", last_name: "Shah", phone_e164: "+447700900123", is_deleted: false } },
      {
        entity: "conversation",
        change_type: "upsert",
        entity_id: "conv_wa_bare",
        payload: { id: "conv_wa_bare", kind: "whatsapp", team_id: "team_demo", folder_id: "fld_inbox_open", whatsapp_sender_id: "wa_demo", contact_wa_id: "14155550177", contact_e164: null, title: null, last_item_at: new Date().toISOString(), created_at: new Date().toISOString(), updated_at: new Date().toISOString() },
      },
    ]);
    await page.getByRole("button", { name: "Demo on WhatsApp" }).first().click();

    const saved = page.locator("[data-conversation-row=conv_wa_open]");
    await expect.poll(() => saved.locator("[data-row-title]").textContent(), { timeout: 20_000 }).toBe("Priya Shah");
    await saved.locator("button").first().click();
    await expect.poll(() => title(page).textContent(), { timeout: 15_000 }).toBe("Priya Shah");
    await header(page).getByText("+44 7700 900123").waitFor();
    await header(page).getByRole("button", { name: "Contact Priya Shah" }).waitFor();
    await shot(page, SCREENSHOTS, "whatsapp-saved-light");

    const bare = page.locator("[data-conversation-row=conv_wa_bare]");
    await bare.locator("button").first().click();
    await expect.poll(() => title(page).textContent(), { timeout: 15_000 }).toBe(await bare.locator("[data-row-title]").textContent());
    expect(await title(page).textContent()).toBe("(415) 555-0177");
    await header(page).getByRole("button", { name: "Save (415) 555-0177 as a contact" }).click();
    await page.getByRole("region", { name: "New contact" }).waitFor();
    await shot(page, SCREENSHOTS, "whatsapp-number-only-light");
  });
});

describe("snippets in the home's threads", () => {
  async function takeSnippet(page: Page, query: string) {
    const box = composer(page);
    await box.fill("");
    await box.click();
    await box.pressSequentially(`/${query}`);
    await page.getByRole("listbox", { name: "Snippets" }).waitFor();
    await box.press("Enter");
    return box.inputValue();
  }

  it("fill the contact's names and the viewer's own in a phone thread and a WhatsApp chat", async () => {
    const page = await open();
    await page.locator("[data-conversation-row=conv_ada]").locator("button").first().click();
    await expect.poll(() => title(page).textContent(), { timeout: 15_000 }).toBe("Ada Lovell");
    expect(await takeSnippet(page, "Greeting")).toBe("Hi Ada, thanks for getting in touch!");
    await shot(page, SCREENSHOTS, "snippet-phone-light");
    expect(await takeSnippet(page, "Opening")).toBe("We're open 9am to 5pm, Monday to Friday. — Demo User");

    await page.getByRole("button", { name: "Demo on WhatsApp" }).first().click();
    const row = page.locator("[data-conversation-row=conv_wa_open]");
    await row.locator("button").first().click();
    await page.locator("[data-thread=whatsapp][data-conversation=conv_wa_open] [data-wa-footer]").waitFor();
    expect(await takeSnippet(page, "Opening")).toBe("We're open 9am to 5pm, Monday to Friday. — Demo User");
    expect(await takeSnippet(page, "Greeting")).toBe("Hi Priya, thanks for getting in touch!");
  });
});
