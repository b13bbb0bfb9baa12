// Receptionist skills and custom tools in Chromium against the stand-in: the
// "/" menu by Enter and by Tab, an unavailable tool, chips taken by
// Backspace, a skill without tokens that keeps its actions, a failing switch,
// custom tool refusals, the knowledge base's sources and switches, and
// screenshots light and dark.
import { resolve } from "node:path";
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { toastText } from "../support/locators";
import { shot } from "../support/standIn";
import { oneMoreWrite, pollWithin, useStandInWorld } from "../support/world";
import { openReceptionist } from "./editor";

const SHOTS = resolve("out/e2e-receptionist-skills");
const poll = pollWithin(20_000);
const TRANSFER = "1b0c5a52-6a1e-4c1e-9a55-0d3f5e6a7b01";
const SMS = "2c1d6b63-7b2f-4d2f-8b66-1e4f6f7b8c02";
const { world, signedIn, context } = useStandInWorld({ signedIn: { width: 1440, height: 900 } });

const skills = (page: Page) => page.getByRole("region", { name: "Skills", exact: true });
const tools = (page: Page) => page.getByRole("region", { name: "Custom tools", exact: true });
const panel = (page: Page) => page.locator("[data-editor-panel]");
const instructions = (page: Page) => panel(page).getByRole("textbox", { name: "Instructions" });
const menu = (page: Page) => page.getByRole("listbox", { name: "Actions" });
const lastBody = async (operation: string) => (await world.requests(operation)).at(-1)?.body;

/** Presses the panel's Save and returns the body of the request it sent. */
async function save(page: Page, operation: string, toast: string) {
  await oneMoreWrite(world, operation, () => panel(page).getByRole("button", { name: "Save", exact: true }).click());
  await toastText(page, toast).waitFor();
  return lastBody(operation);
}

async function openSkill(page: Page, name: string) {
  await skills(page).getByRole("button", { name, exact: true }).click();
  await instructions(page).waitFor();
}

/** The main line's skill `name` open, the caret at the end of its instructions. */
async function editAtEnd(page: Page, name: string) {
  await openReceptionist(page, /Main line/);
  await openSkill(page, name);
  await instructions(page).click();
  await page.keyboard.press("Control+End");
}

describe("receptionist skills", () => {
  it("lists the skills with their actions in use and opens one with its chips", async () => {
    const page = await signedIn();
    await openReceptionist(page, /Main line/);
    const row = (id: string) => skills(page).locator(`[data-row="${id}"]`);
    await poll(() => row("sk_sales").innerText()).toContain("2 actions");
    // No token in its instructions: every stored action counts.
    expect(await row("sk_hours").innerText()).toContain("2 actions");
    expect(await row("sk_old").innerText()).toContain("No actions");
    expect(await skills(page).getByRole("switch", { name: "Enable Returns" }).getAttribute("aria-checked")).toBe("false");
    await skills(page).scrollIntoViewIfNeeded();
    await shot(page, SHOTS, "sections-light");
    await openSkill(page, "Speak to sales");
    await poll(() => panel(page).locator("[data-chip-name]").allInnerTexts()).toEqual(["Transfer call", "Send SMS"]);
    await shot(page, SHOTS, "skill-editor-light");
    await panel(page).locator('[data-action-chip="transfer_call"]').getByRole("button").click();
    const popover = page.getByRole("dialog", { name: "Action" });
    await popover.getByRole("textbox", { name: "Name" }).waitFor();
    expect(await popover.getByRole("textbox", { name: "Name" }).inputValue()).toBe("Sales");
    await poll(() => popover.locator("[data-target]").count()).toBe(2);
    await shot(page, SHOTS, "transfer-editor-light");
  });

  it("'/tra' narrows the menu to Transfer call, picked by Enter and by Tab; the saved tools carry the targets", async () => {
    const page = await signedIn();
    await editAtEnd(page, "Speak to sales");
    await page.keyboard.type(" Or /tra");
    await poll(() => menu(page).getByRole("option").allInnerTexts()).toEqual(["Transfer call\nPut the caller through to someone on the team."]);
    await shot(page, SHOTS, "slash-menu-light");
    await page.keyboard.press("Enter");
    await poll(() => panel(page).locator('[data-action-chip="transfer_call"]').count()).toBe(2);
    await page.keyboard.type("then /tra");
    await menu(page).waitFor();
    await page.keyboard.press("Tab");
    await poll(() => panel(page).locator('[data-action-chip="transfer_call"]').count()).toBe(3);
    await poll(() => menu(page).count()).toBe(0);
    await save(page, "updateSkill", "Skill updated");
    const body = await lastBody("updateSkill");
    expect(body.tools).toHaveLength(4);
    expect(body.tools[0]).toMatchObject({ id: TRANSFER, tool: "transfer_call", targets: [{ kind: "member_group", member_group_id: "mg_sales" }, { kind: "user", user_id: "usr_sam", ring_timeout_seconds: 20 }] });
    expect(body.tools.slice(2).map((t: any) => [t.tool, t.label, t.targets])).toEqual([["transfer_call", "The team", []], ["transfer_call", "The team", []]]);
    expect(body.instructions.match(/@\[action:[0-9a-f-]{36}\]/g)).toHaveLength(4);
  });

  it("Backspace takes a whole chip; removing the last chip drops the actions; a skill without tokens keeps its own", async () => {
    const page = await signedIn();
    await editAtEnd(page, "Speak to sales");
    await page.keyboard.press("Backspace");
    await page.keyboard.press("Backspace");
    await poll(() => panel(page).locator("[data-chip-name]").allInnerTexts()).toEqual(["Transfer call"]);
    await save(page, "updateSkill", "Skill updated");
    expect((await lastBody("updateSkill")).tools.map((t: any) => t.id)).toEqual([TRANSFER]);
    expect((await lastBody("updateSkill")).tools.map((t: any) => t.id)).not.toContain(SMS);

    await openSkill(page, "Speak to sales");
    await instructions(page).click();
    await page.keyboard.press("Control+A");
    await page.keyboard.type("Just talk to them.");
    await save(page, "updateSkill", "Skill updated");
    expect(await lastBody("updateSkill")).toMatchObject({ instructions: "Just talk to them.", tools: [] });
    await poll(() => skills(page).locator('[data-row="sk_sales"]').innerText()).toContain("No actions");

    await openSkill(page, "Opening hours");
    await panel(page).getByRole("textbox", { name: "Description" }).fill("Hours");
    await save(page, "updateSkill", "Skill updated");
    expect((await lastBody("updateSkill")).tools.map((t: any) => t.tool)).toEqual(["send_sms", "transfer_call"]);
  });

  it("an unavailable tool shows its requirement and cannot be picked; blank fields are refused", async () => {
    const page = await signedIn();
    await openReceptionist(page, /Support/);
    await skills(page).getByRole("button", { name: "Add a skill" }).click();
    await instructions(page).click();
    await page.keyboard.type("/book");
    const option = menu(page).getByRole("option");
    await poll(() => option.allInnerTexts()).toEqual(["Book an appointment\nConnect a calendar in Calendar below to book appointments"]);
    expect(await option.getAttribute("aria-disabled")).toBe("true");
    await page.keyboard.press("Enter");
    await option.click({ force: true });
    expect(await panel(page).locator("[data-action-chip]").count()).toBe(0);
    await page.keyboard.press("Escape");
    await panel(page).getByRole("button", { name: "Save", exact: true }).click();
    await toastText(page, "Name and instructions are required").waitFor();
    expect(await world.requests("createSkill")).toEqual([]);
  });

  it("a switch that fails turns back and shows the error; one that works shows its toast", async () => {
    const page = await signedIn();
    await openReceptionist(page, /Main line/);
    const returns = skills(page).getByRole("switch", { name: "Enable Returns" });
    await returns.waitFor();
    await world.control("POST", "/__control/fail", { operation: "updateSkill", status: 500, times: 1 });
    await returns.click();
    await toastText(page, "Internal server error").waitFor();
    await poll(() => returns.getAttribute("aria-checked")).toBe("false");
    await returns.click();
    await toastText(page, "Skill enabled").waitFor();
    await poll(() => returns.getAttribute("aria-checked")).toBe("true");
    expect(await lastBody("updateSkill")).toMatchObject({ name: "Returns", emoji: "📦", enabled: true, position: 2, tools: [] });
  });

  it("a number without a saved receptionist asks for a save first", async () => {
    const page = await signedIn();
    await openReceptionist(page, /^Number$/);
    await skills(page).getByRole("button", { name: "Add a skill" }).click();
    await toastText(page, "Save the receptionist first to add skills").waitFor();
    await tools(page).getByRole("button", { name: "Add a custom tool" }).click();
    await toastText(page, "Save the receptionist first to add tools").waitFor();
    expect(await skills(page).getByText("No skills yet.").isVisible()).toBe(true);
  });
});

describe("custom tools", () => {
  it("lists the tools; refuses an http address, a bad value name and a private address; the eleventh value cannot be added", async () => {
    const page = await signedIn();
    await openReceptionist(page, /Main line/);
    await poll(() => tools(page).locator('[data-row="ct_viewing"]').innerText()).toContain("3 values");
    expect(await tools(page).locator('[data-row="ct_ping"]').innerText()).toContain("Takes no values");
    await tools(page).getByRole("button", { name: "Add a custom tool" }).click();
    await panel(page).getByRole("textbox", { name: "Name" }).fill("Track parcel");
    await panel(page).getByRole("textbox", { name: "When to use it" }).fill("Use when the caller asks where a parcel is.");
    await panel(page).getByRole("textbox", { name: "Where we send it" }).fill("http://hooks.example.test/track");
    const save = panel(page).getByRole("button", { name: "Save tool" });
    await save.click();
    await toastText(page, "The address must start with https://").waitFor();
    await panel(page).getByRole("textbox", { name: "Where we send it" }).fill("https://10.0.0.5/track");
    await panel(page).getByRole("button", { name: "Add a value" }).click();
    await panel(page).getByRole("textbox", { name: "Value name" }).fill("1st");
    await save.click();
    await toastText(page, "`1st` is not a value name; use letters, digits and underscores").waitFor();
    await panel(page).getByRole("textbox", { name: "Value name" }).fill("parcel_id");
    await panel(page).getByRole("textbox", { name: "Value description" }).fill("The parcel's number");
    await shot(page, SHOTS, "tool-editor-light");
    await save.click();
    await toastText(page, "The address must be https and outside any private network").waitFor();
    expect(await panel(page).isVisible()).toBe(true);
    for (let i = 1; i < 10; i++) await panel(page).getByRole("button", { name: "Add a value" }).click();
    await panel(page).getByText("A tool can ask for at most 10 values.").waitFor();
    expect(await panel(page).getByRole("button", { name: "Add a value" }).count()).toBe(0);
    await panel(page).getByRole("textbox", { name: "Where we send it" }).fill("https://hooks.example.test/track");
    await save.click();
    await toastText(page, "Tool added").waitFor();
    expect(await lastBody("createCustomTool")).toMatchObject({ name: "Track parcel", url: "https://hooks.example.test/track", parameters: [{ name: "parcel_id", kind: "string", required: false }], body: "", position: 0, enabled: true });
    await poll(() => tools(page).getByRole("button", { name: "Track parcel" }).count()).toBe(1);
  });

  it("a custom tool in the / menu makes a chip whose editor lists its values; dark screenshots", async () => {
    const page = await signedIn({ dark: true });
    await openReceptionist(page, /Main line/);
    await skills(page).scrollIntoViewIfNeeded();
    await shot(page, SHOTS, "sections-dark");
    await openSkill(page, "Speak to sales");
    await instructions(page).click();
    await page.keyboard.press("Control+End");
    await page.keyboard.type(" /");
    await menu(page).waitFor();
    await shot(page, SHOTS, "slash-menu-dark");
    // Ping the office is off: only the enabled tool is offered.
    expect(await menu(page).getByRole("option").allInnerTexts()).toEqual([
      expect.stringContaining("Send SMS"),
      expect.stringContaining("Transfer call"),
      expect.stringContaining("Book an appointment"),
      expect.stringContaining("Book a viewing"),
    ]);
    await page.keyboard.press("ArrowUp");
    await page.keyboard.press("Enter");
    await poll(() => panel(page).locator('[data-action-chip="custom"]').innerText()).toContain("Book a viewing");
    await panel(page).locator('[data-action-chip="custom"]').getByRole("button").click();
    const popover = page.getByRole("dialog", { name: "Action" });
    await popover.getByText("Gathered on the call and sent to https://hooks.demo-team.test/viewings/book.").waitFor();
    expect(await popover.getByText("Required").count()).toBe(2);
    await shot(page, SHOTS, "custom-action-dark");
  });
});

describe("knowledge base", () => {
  const knowledge = (page: Page) => page.getByRole("region", { name: "Knowledge base", exact: true });
  const use = (page: Page, name: string) => knowledge(page).getByRole("switch", { name: `Use ${name}` });

  it("a stored plain text opens as paragraphs; the name edits in place and the save sends HTML", async () => {
    const page = await signedIn();
    await openReceptionist(page, /Main line/);
    await poll(() => use(page, "Frequently asked").getAttribute("aria-checked")).toBe("true");
    expect(await use(page, "Returns policy").getAttribute("aria-checked")).toBe("false");
    await knowledge(page).scrollIntoViewIfNeeded();
    await shot(page, SHOTS, "knowledge-light");
    await knowledge(page).getByRole("button", { name: "Frequently asked", exact: true }).click();
    const content = panel(page).getByRole("textbox", { name: "Source content" });
    await content.waitFor();
    await poll(() => content.locator("p").count()).toBe(2);
    expect(await content.locator("p").first().innerText()).toBe("We open at nine & close at five.\nSaturdays by appointment.");
    expect(await content.locator("p").nth(1).innerText()).toBe("Parking is <free> behind the building.");
    await shot(page, SHOTS, "source-editor-light");
    await panel(page).getByRole("button", { name: "Rename Frequently asked" }).click();
    await panel(page).getByRole("textbox", { name: "Source name" }).fill("Thrown away");
    await page.keyboard.press("Escape");
    await panel(page).getByRole("button", { name: "Rename Frequently asked" }).click();
    await panel(page).getByRole("textbox", { name: "Source name" }).fill("  FAQ  ");
    await page.keyboard.press("Enter");
    await panel(page).getByRole("button", { name: "Rename FAQ" }).waitFor();
    await save(page, "updateKnowledgeSource", "Source updated");
    expect(await lastBody("updateKnowledgeSource")).toEqual({ name: "FAQ", content: "<p>We open at nine &amp; close at five.<br>Saturdays by appointment.</p><p>Parking is &lt;free&gt; behind the building.</p>", content_format: "html" });
    await poll(() => knowledge(page).getByRole("button", { name: "FAQ", exact: true }).count()).toBe(1);
  });

  it("of two switches the first fails: only it turns back", async () => {
    const page = await signedIn();
    await openReceptionist(page, /Main line/);
    await poll(() => use(page, "Frequently asked").getAttribute("aria-checked")).toBe("true");
    await world.control("POST", "/__control/delay", { operation: "attachKnowledgeSource", ms: 2500, times: 1 });
    await world.control("POST", "/__control/fail", { operation: "attachKnowledgeSource", status: 500, times: 1 });
    await use(page, "Returns policy").click();
    await use(page, "Frequently asked").click();
    await toastText(page, "Source detached").waitFor();
    await toastText(page, "Internal server error").waitFor();
    await poll(() => use(page, "Returns policy").getAttribute("aria-checked")).toBe("false");
    expect(await use(page, "Frequently asked").getAttribute("aria-checked")).toBe("false");
    expect((await world.requests("detachKnowledgeSource")).map((r) => r.status)).toEqual([200]);
  });

  it("offline, a switch turns back with the error", async () => {
    const page = await signedIn();
    await openReceptionist(page, /Main line/);
    await use(page, "Price list").waitFor();
    await context().setOffline(true);
    await use(page, "Price list").click();
    await page.locator('[data-tone="error"]').first().waitFor({ timeout: 20_000 });
    await poll(() => use(page, "Price list").getAttribute("aria-checked")).toBe("false");
    await context().setOffline(false);
  });

  it("a file source is read-only and opens its file in a new window without a link back", async () => {
    const page = await signedIn({ dark: true });
    await openReceptionist(page, /Main line/);
    await knowledge(page).getByRole("button", { name: "Price list", exact: true }).click();
    await panel(page).locator("[data-source-file]").waitFor();
    expect(await panel(page).getByRole("button", { name: "Save", exact: true }).count()).toBe(0);
    await panel(page).getByRole("button", { name: "Close", exact: true }).last().waitFor();
    await shot(page, SHOTS, "source-file-dark");
    await page.evaluate(() => {
      const w = window as unknown as { opened: unknown[][]; open: (...a: unknown[]) => null };
      w.opened = [];
      w.open = (...args: unknown[]) => {
        w.opened.push(args);
        return null;
      };
    });
    await panel(page).getByRole("button", { name: "Open file" }).click();
    const opened = await page.evaluate(() => (window as unknown as { opened: string[][] }).opened);
    expect(opened).toEqual([[`${world.service.url}/__receptionist/files/price-list.pdf`, "_blank", "noopener,noreferrer"]]);
  });
});

describe("a panel holding unsaved edits", () => {
  const reloadAsks = (page: Page) =>
    page.evaluate(() => {
      const event = new Event("beforeunload", { cancelable: true });
      window.dispatchEvent(event);
      return event.defaultPrevented;
    });

  it.each<[string, string, (page: Page) => Promise<void>, (page: Page) => Promise<string>]>([
    ["a skill", "Add a skill", (page) => panel(page).getByRole("textbox", { name: "Name" }).fill("Pricing"), (page) => panel(page).getByRole("textbox", { name: "Name" }).inputValue()],
    ["a custom tool", "Add a custom tool", (page) => panel(page).getByRole("textbox", { name: "Name" }).fill("book_viewing"), (page) => panel(page).getByRole("textbox", { name: "Name" }).inputValue()],
    [
      "a knowledge source",
      "Add a knowledge source",
      async (page) => {
        await panel(page).getByRole("textbox", { name: "Source content" }).click();
        await page.keyboard.type("Open at nine");
      },
      (page) => panel(page).getByRole("textbox", { name: "Source content" }).innerText(),
    ],
  ])("%s: a reload asks first while it holds edits; mod+, keeps them; Cancel lets go", async (_kind, add, edit, shown) => {
    const page = await signedIn();
    await openReceptionist(page, /Main line/);
    await page.getByRole("button", { name: add, exact: true }).click();
    await panel(page).waitFor();
    expect(await reloadAsks(page)).toBe(false);
    await edit(page);
    const typed = await shown(page);
    expect(await reloadAsks(page)).toBe(true);
    // The settings stay where they are: nothing is taken down, nothing asked.
    await page.keyboard.press("Control+Comma");
    expect(await page.getByRole("dialog", { name: "Discard changes?" }).count()).toBe(0);
    expect(await shown(page)).toBe(typed);
    await panel(page).getByRole("button", { name: "Cancel", exact: true }).click();
    await poll(() => panel(page).count()).toBe(0);
    expect(await reloadAsks(page)).toBe(false);
  }, 120_000);
});
