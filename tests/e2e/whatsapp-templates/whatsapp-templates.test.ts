// WhatsApp templates and questions in Chromium against the stand-in: the
// development page opens them on the seeded WhatsApp conversations (Priya
// and Jonas on the demo sender, both with closed windows; Noor on a sender
// with no templates synced, whose list Meta does not answer).
import { resolve } from "node:path";
import type { Locator, Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { sentWhen } from "../../../app/features/whatsapp/templates/model/when";
import { shot } from "../support/standIn";
import { useStandInWorld } from "../support/world";

const SCREENSHOTS = resolve("out/e2e-whatsapp-templates");
// A 1×1 PNG.
const PNG = Buffer.from("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==", "base64");

const stand = useStandInWorld({ start: { env: { QUILLMERE_DEV_PAGES: "1" } } });
const { world } = stand;

async function openPage({ dark = false } = {}): Promise<Page> {
  const { page } = await stand.open({ path: "/dev/whatsapp", dark, width: 1280, height: 860 });
  await page.getByRole("heading", { name: "WhatsApp preview" }).waitFor();
  await chat(page, "Priya Nair").waitFor();
  return page;
}

const chat = (page: Page, name: string): Locator => page.getByRole("listitem", { name: new RegExp(`^${name} on `) });
const dialog = (page: Page, name: string | RegExp) => page.getByRole("dialog", { name });

async function openTemplates(page: Page, name: string) {
  await chat(page, name).getByRole("button", { name: "Template" }).click();
  const picker = dialog(page, "Templates");
  await picker.waitFor();
  return picker;
}

async function chooseOrderShipped(page: Page, name: string) {
  const picker = await openTemplates(page, name);
  await picker.getByRole("option", { name: /^Order shipped · English · Español/ }).click();
  const form = dialog(page, "Order shipped");
  await form.getByRole("textbox", { name: "Name" }).waitFor();
  return form;
}

const stateLine = (form: Locator) => form.locator("[data-form-state]");

describe("the template picker", () => {
  it("groups the sender's templates, previews the highlighted one and moves with the arrow keys", async () => {
    const page = await openPage();
    const picker = await openTemplates(page, "Priya Nair");
    await picker.getByRole("option", { name: /^Fitting reminder/ }).waitFor();
    const groups = await picker.getByRole("group").evaluateAll((els) => els.map((el) => el.getAttribute("aria-label")));
    expect(groups).toEqual(["Utility", "Marketing", "Authentication", "Can't send yet"]);
    await expect(picker.getByRole("option", { name: /^Welcome/ }).isDisabled()).resolves.toBe(true);
    await picker.getByText("Sends as Demo on WhatsApp").waitFor();
    await picker.getByText("quillmere_shop_fitting_reminder_v2 · utility · English").waitFor();
    await shot(page, SCREENSHOTS, "picker-light");
    await page.keyboard.press("ArrowDown");
    await picker.getByText("quillmere_shop_order_shipped · utility · English, Español").waitFor();
    await page.getByRole("textbox", { name: "Search templates" }).fill("sale");
    await picker.getByRole("option", { name: /^Summer sale/ }).waitFor();
    expect(await picker.getByRole("option").count()).toBe(1);
    await page.keyboard.press("Enter");
    await dialog(page, "Summer sale").getByText("Needs an image for the header").waitFor();
    await page.keyboard.press("Escape");
    await dialog(page, "Summer sale").waitFor({ state: "detached" });
    // Opened again within five minutes, the picker reads the stored list without asking again.
    await openTemplates(page, "Priya Nair");
    await dialog(page, "Templates").getByRole("option", { name: /^Summer sale/ }).waitFor();
    expect((await world.requests("listWhatsappTemplates")).filter((r) => r.path.includes("wa_demo"))).toHaveLength(1);
  });

  it("says it couldn't load templates for a sender with none synced, and tries again", async () => {
    const page = await openPage();
    await chat(page, "Noor Haddad").waitFor();
    const picker = await openTemplates(page, "Noor Haddad");
    await picker.getByText("Couldn't load templates").waitFor();
    await picker.getByText("Meta didn't answer. Templates you've used before still work.").waitFor();
    await shot(page, SCREENSHOTS, "picker-failed-light");
    const before = (await world.requests("listWhatsappTemplates")).length;
    await picker.getByRole("button", { name: "Try again" }).click();
    await expect.poll(async () => (await world.requests("listWhatsappTemplates")).length).toBeGreaterThan(before);
    await picker.getByText("Couldn't load templates").waitFor();
  });
});

describe("filling and sending", () => {
  it("another customer's earlier values wait for confirmation; the send goes with the typed fill and comes back live", async () => {
    const page = await openPage();
    const form = await chooseOrderShipped(page, "Priya Nair");
    // Priya has no saved contact: her name comes from Meta's example, never from Jonas's send.
    await expect(form.getByRole("textbox", { name: "Name" }).inputValue()).resolves.toBe("Alex");
    await expect(form.getByRole("textbox", { name: "Order ref" }).inputValue()).resolves.toBe("#4471");
    // Jonas's send went 25 hours ago: "yesterday", or a weekday when the run is just before midnight.
    const held = await world.control("GET", "/__control/whatsapp-templates");
    const jonasSend = held.messages.find((m: { id: string }) => m.id === "wm_tpl_jonas_order");
    const when = sentWhen(new Date(jonasSend.created_at), new Date());
    await expect(form.getByText(`Last sent to someone ${when}`).count()).resolves.toBe(3);
    await expect(stateLine(form).textContent()).resolves.toBe("3 values from another chat to confirm");
    await expect(form.getByRole("button", { name: "Send template" }).isDisabled()).resolves.toBe(true);
    await shot(page, SCREENSHOTS, "form-unconfirmed-light");

    await form.getByRole("textbox", { name: "Name" }).fill("Priya");
    await form.getByRole("textbox", { name: "Order ref" }).fill("#5120");
    await form.getByRole("textbox", { name: "Day" }).fill("Friday    soon");
    await expect(stateLine(form).textContent()).resolves.toBe("Day: no more than three spaces in a row");
    await shot(page, SCREENSHOTS, "form-invalid-light");
    await form.getByRole("textbox", { name: "Day" }).fill("Friday");
    await form.getByRole("button", { name: "Use it" }).click();
    await expect(stateLine(form).textContent()).resolves.toBe("Ready to send");
    await shot(page, SCREENSHOTS, "form-ready-light");

    await form.getByRole("textbox", { name: /link ends with/ }).press("Enter");
    await form.waitFor({ state: "detached" });
    const [sent] = await world.requests("sendWhatsappTemplateMessage");
    expect(sent!.path).toBe("/whatsapp-senders/wa_demo/templates/tpl_order_shipped_en/messages");
    expect(sent!.body).toEqual({ to: "+15550100411", variables: ["Priya", "#5120", "Friday"], header_text: null, header_file_id: null, button_url_suffix: "4471" });

    // The sent message arrives through sync: the next fill of this template is Priya's own.
    const again = await chooseOrderShipped(page, "Priya Nair");
    await again.getByText("Last sent to Priya Nair today").first().waitFor();
    await expect(again.getByRole("textbox", { name: "Order ref" }).inputValue()).resolves.toBe("#5120");
    await expect(stateLine(again).textContent()).resolves.toBe("1 example to check");
  });

  it("a refused send keeps the form with the error, \"Choose another\" and \"Try again\"", async () => {
    const page = await openPage();
    await world.control("POST", "/__control/fail", { operation: "sendWhatsappTemplateMessage", status: 400, times: 1 });
    const picker = await openTemplates(page, "Jonas Weber");
    await picker.getByRole("option", { name: /^Login code/ }).click();
    const form = dialog(page, "Login code");
    await expect(stateLine(form).textContent()).resolves.toBe("1 example to check");
    await form.getByRole("button", { name: "Send template" }).click();
    await form.getByRole("alert").filter({ hasText: "That template could not be sent" }).waitFor();
    await form.getByRole("button", { name: "Choose another" }).waitFor();
    await shot(page, SCREENSHOTS, "form-failed-light");
    await form.getByRole("button", { name: "Try again" }).click();
    await form.waitFor({ state: "detached" });
    const sends = await world.requests("sendWhatsappTemplateMessage");
    expect(sends.map((s) => s.status)).toEqual([400, 200]);
    expect(sends[1]!.body.to).toBe("+4915112345678");
  });

  it("an image header is stored before the template can go, and goes with its file id", async () => {
    const page = await openPage();
    const picker = await openTemplates(page, "Priya Nair");
    await picker.getByRole("option", { name: /^Summer sale/ }).click();
    const form = dialog(page, "Summer sale");
    await expect(stateLine(form).textContent()).resolves.toBe("Needs an image for the header");
    await form.getByText("JPG or PNG, up to 5 MB").waitFor();
    await form.getByLabel("Header image").setInputFiles({ name: "sale.png", mimeType: "image/png", buffer: PNG });
    await form.getByText("Stored").waitFor();
    await expect(stateLine(form).textContent()).resolves.toBe("1 example to check");
    await shot(page, SCREENSHOTS, "form-header-light");
    const [upload] = await world.requests("uploadWhatsappMedia");
    expect(upload!.body).toMatchObject({ filename: "sale.png", content_type: "image/png", data: PNG.toString("base64") });
    await form.getByRole("button", { name: "Send template" }).click();
    await form.waitFor({ state: "detached" });
    const [sent] = await world.requests("sendWhatsappTemplateMessage");
    const stored = (await world.control("GET", "/__control/whatsapp")).uploads[0].file_id;
    expect(sent!.body).toMatchObject({ variables: ["20%"], header_file_id: stored });
  });

  it("two languages show a switch that keeps typed values", async () => {
    const page = await openPage();
    const form = await chooseOrderShipped(page, "Jonas Weber");
    await form.getByRole("textbox", { name: "Day" }).fill("Samstag");
    await form.getByRole("combobox", { name: "Language" }).selectOption("es_MX");
    await form.getByText("tu pedido").waitFor();
    await expect(form.getByRole("textbox", { name: "Day" }).inputValue()).resolves.toBe("Samstag");
  });
});

describe("dark", () => {
  it("the picker and the form", async () => {
    const page = await openPage({ dark: true });
    await openTemplates(page, "Priya Nair");
    await dialog(page, "Templates").getByRole("option", { name: /^Fitting reminder/ }).waitFor();
    await shot(page, SCREENSHOTS, "picker-dark");
    await dialog(page, "Templates").getByRole("option", { name: /^Fitting reminder/ }).click();
    await dialog(page, "Fitting reminder").getByRole("textbox", { name: "Header" }).waitFor();
    await shot(page, SCREENSHOTS, "form-examples-dark");
  });
});

describe("asking a question", () => {
  async function openAsk(page: Page, kind: "Buttons" | "List" | "Link button") {
    await chat(page, "Priya Raman").getByRole("button", { name: kind }).click();
    const ask = dialog(page, "Ask a question");
    await ask.waitFor();
    return ask;
  }
  const line = (ask: Locator) => ask.locator("[data-question-line]");

  it.each([false, true])("reply buttons (dark %s): limits, duplicates and the trimmed message", async (dark) => {
    const page = await openPage({ dark });
    const ask = await openAsk(page, "Buttons");
    await expect(line(ask).textContent()).resolves.toBe("Write the message");
    await ask.getByRole("textbox", { name: "Message" }).fill("  Your fitting is Tuesday at 10:00. Does that work?  ");
    await ask.getByRole("textbox", { name: "Answer 1" }).pressSequentially("Nineteen characters😀 and more");
    await expect(ask.getByRole("textbox", { name: "Answer 1" }).inputValue()).resolves.toBe("Nineteen characters😀");
    await ask.getByText("20 / 20").first().waitFor();
    await ask.getByRole("textbox", { name: "Answer 1" }).fill("Yes");
    await ask.getByRole("textbox", { name: "Answer 2" }).fill("Yes ");
    await expect(line(ask).textContent()).resolves.toBe("Two answers say the same thing");
    await ask.getByRole("textbox", { name: "Answer 2" }).fill("Pick another time");
    await ask.getByRole("button", { name: "Add an answer" }).click();
    await ask.getByRole("textbox", { name: "Answer 3" }).fill(" Talk to someone ");
    await expect(ask.getByRole("button", { name: "Add an answer" }).count()).resolves.toBe(0);
    await expect(line(ask).textContent()).resolves.toBe("Their tap comes back as a message.");
    await shot(page, SCREENSHOTS, `ask-buttons-${dark ? "dark" : "light"}`);
    await ask.getByRole("button", { name: "Send", exact: true }).click();
    await ask.waitFor({ state: "detached" });
    const [sent] = await world.requests("sendWhatsappMessage");
    expect(sent!.path).toBe("/whatsapp-senders/wa_demo/messages");
    expect(sent!.body).toEqual({ to: "+447700900123", kind: "buttons", body: "Your fitting is Tuesday at 10:00. Does that work?", buttons: ["Yes", "Pick another time", "Talk to someone"] });
  });

  it.each([false, true])("a list menu across two sections (dark %s)", async (dark) => {
    const page = await openPage({ dark });
    const ask = await openAsk(page, "List");
    await ask.getByRole("textbox", { name: "Message" }).fill("Which time suits you?");
    await ask.getByRole("textbox", { name: "Menu button" }).fill("Choose a time");
    await ask.getByRole("textbox", { name: "Option 1 of section 1", exact: true }).fill("10:00");
    await ask.getByRole("textbox", { name: "Description of option 1 of section 1" }).fill("Morning");
    await ask.getByRole("textbox", { name: "Option 2 of section 1", exact: true }).fill("11:30");
    await ask.getByRole("button", { name: "Add section" }).click();
    await expect(line(ask).textContent()).resolves.toBe("Each section needs a title once there are two");
    await ask.getByRole("textbox", { name: "Section 1 title" }).fill("Tuesday");
    await ask.getByRole("textbox", { name: "Section 2 title" }).fill("Wednesday");
    await ask.getByRole("textbox", { name: "Option 1 of section 2", exact: true }).fill("09:00");
    await expect(line(ask).textContent()).resolves.toBe("Their pick comes back as a message.");
    await shot(page, SCREENSHOTS, `ask-list-${dark ? "dark" : "light"}`);
    await ask.getByRole("button", { name: "Send", exact: true }).click();
    await ask.waitFor({ state: "detached" });
    const [sent] = await world.requests("sendWhatsappMessage");
    expect(sent!.body).toEqual({
      to: "+447700900123",
      kind: "list",
      body: "Which time suits you?",
      button: "Choose a time",
      sections: [
        { title: "Tuesday", rows: [{ title: "10:00", description: "Morning" }, { title: "11:30" }] },
        { title: "Wednesday", rows: [{ title: "09:00" }] },
      ],
    });
  });

  it.each([false, true])("a link button, keeping the message when the kind changes (dark %s)", async (dark) => {
    const page = await openPage({ dark });
    const ask = await openAsk(page, "Link button");
    await ask.getByRole("textbox", { name: "Message" }).fill("Your booking is confirmed.");
    await ask.getByRole("button", { name: "Buttons" }).click();
    await ask.getByRole("textbox", { name: "Answer 1" }).fill("Thanks");
    await ask.getByRole("button", { name: "Link" }).click();
    await expect(ask.getByRole("textbox", { name: "Message" }).inputValue()).resolves.toBe("Your booking is confirmed.");
    await ask.getByRole("textbox", { name: "Button text" }).fill("View booking");
    await ask.getByRole("textbox", { name: "Link" }).fill("shop.test/b/1");
    await expect(line(ask).textContent()).resolves.toBe("Add a web address");
    await ask.getByRole("textbox", { name: "Link" }).fill("https://shop.test/b/1");
    await ask.getByRole("textbox", { name: "Footer (optional)" }).fill("Quillmere Shop");
    await expect(line(ask).textContent()).resolves.toBe("Opens in their browser. Nothing comes back.");
    await shot(page, SCREENSHOTS, `ask-link-${dark ? "dark" : "light"}`);
    await ask.getByRole("button", { name: "Send", exact: true }).click();
    await ask.waitFor({ state: "detached" });
    const [sent] = await world.requests("sendWhatsappMessage");
    expect(sent!.body).toEqual({ to: "+447700900123", kind: "link", body: "Your booking is confirmed.", footer: "Quillmere Shop", button: "View booking", url: "https://shop.test/b/1" });
  });

  it("a failed send keeps the dialog open and shows the service's words", async () => {
    const page = await openPage();
    await world.control("POST", "/__control/fail", { operation: "sendWhatsappMessage", status: 400, body: { success: false, errors: [{ code: "window_closed", title: "Window closed", detail: "The 24-hour window is closed" }] }, times: 1 });
    const ask = await openAsk(page, "Buttons");
    await ask.getByRole("textbox", { name: "Message" }).fill("Still on?");
    await ask.getByRole("textbox", { name: "Answer 1" }).fill("Yes");
    await ask.getByRole("button", { name: "Send", exact: true }).click();
    await page.getByText("The 24-hour window is closed").waitFor();
    await expect(ask.isVisible()).resolves.toBe(true);
  });
});
