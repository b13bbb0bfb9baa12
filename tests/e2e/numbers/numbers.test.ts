// The number settings in Chromium against the stand-in: quick writes with
// their replies held back, failures that put a control back, the ring-targets
// and users dialogs, auto-replies, special dates and the timezone, what a
// reload shows, and screenshots of every page, dialog and menu.
import { resolve } from "node:path";
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { openNumberPage, openSettingsTab, settingRow } from "../support/locators";
import { shot } from "../support/standIn";
import { pollWithin, useStandInWorld } from "../support/world";

const SHOTS = resolve("out/e2e-numbers");
// The pages answer within a few hundred milliseconds, more on a loaded machine.
const poll = pollWithin(15_000);
const { world, signedIn } = useStandInWorld({ signedIn: { width: 1440, height: 900 } });

async function openSetting(page: Page, label: string, row: string) {
  await openNumberPage(page, label);
  await settingRow(page, row).getByRole("button", { name: "Configure" }).click();
}


async function held(): Promise<Array<{ id: number; operation: string }>> {
  return (await world.control("GET", "/__control/held")).held;
}
async function waitFor<T>(read: () => Promise<T>, ok: (v: T) => boolean, what: string): Promise<T> {
  for (let i = 0; i < 200; i += 1) {
    const v = await read();
    if (ok(v)) return v;
    await new Promise((r) => setTimeout(r, 25));
  }
  throw new Error(`timed out waiting for ${what}`);
}

describe("number page", () => {
  it("'Accept incoming calls' flipped twice fast: one write at a time, the last one stored and shown after a reload", async () => {
    const page = await signedIn();
    await openNumberPage(page, "Main line");
    await world.control("POST", "/__control/hold", { operation: "updatePhoneNumber", times: 2 });
    const toggle = page.getByRole("switch", { name: "Accept incoming calls" });
    await poll(() => toggle.getAttribute("aria-checked")).toBe("true");
    await toggle.click();
    await toggle.click();
    expect(await toggle.getAttribute("aria-checked")).toBe("true");
    const first = await waitFor(held, (h) => h.length === 1, "the first write");
    // The second write waits for the first reply instead of racing it.
    await new Promise((r) => setTimeout(r, 200));
    expect(await held()).toHaveLength(1);
    await world.control("POST", "/__control/release", { ids: [first[0]!.id] });
    await waitFor(held, (h) => h.length === 1 && h[0]!.id !== first[0]!.id, "the second write");
    // While the second write runs the switch keeps the value it was given.
    expect(await toggle.getAttribute("aria-checked")).toBe("true");
    await world.control("POST", "/__control/release", {});
    const bodies = (await world.requests("updatePhoneNumber")).map((r) => r.body);
    expect(bodies).toEqual([{ status: false }, { status: true }]);
    await poll(() => page.getByText("Accepting incoming calls").count()).toBe(1);
    expect(world.fixtures.account.phoneNumber.status).toBe(true);
    // The stored record is on disk once the toast shows: a reload at once keeps it.
    await page.reload();
    await openNumberPage(page, "Main line");
    expect(await page.getByRole("switch", { name: "Accept incoming calls" }).getAttribute("aria-checked")).toBe("true");
  });

  it("a failed write puts the switch back and shows the error", async () => {
    const page = await signedIn();
    await openNumberPage(page, "Main line");
    await world.control("POST", "/__control/fail", { operation: "updatePhoneNumber", status: 404, times: 1 });
    const toggle = page.getByRole("switch", { name: "Automatically record calls" });
    await toggle.click();
    await poll(() => page.getByText("Phone number not found").count()).toBeGreaterThan(0);
    expect(await toggle.getAttribute("aria-checked")).toBe("true");
  });

  it("on a call flow the per-branch rows carry the call-flow reason; a WhatsApp sender has no emoji and no auto-reply line", async () => {
    const page = await signedIn();
    await openNumberPage(page, "Support desk");
    expect(await page.getByText("Direct ring", { exact: true }).count()).toBe(0);
    expect(await settingRow(page, "Sticky Agent").getAttribute("data-disabled")).toBe("true");
    await shot(page, SHOTS, "number-call-flow-light");
    await page.keyboard.press("Escape");
    await openNumberPage(page, "Demo on WhatsApp");
    expect(await page.getByRole("button", { name: "Change emoji" }).count()).toBe(0);
    await settingRow(page, "Auto-replies").hover();
    await poll(() => page.getByText("a WhatsApp sender has no line to send one from", { exact: false }).count()).toBeGreaterThan(0);
    await shot(page, SHOTS, "number-whatsapp-light");
  });
});

describe("the numbers list", () => {
  it("lines up every number's name, with or without an emoji", async () => {
    const page = await signedIn();
    await page.locator("[data-home]").waitFor();
    await openSettingsTab(page, "Numbers");
    await page.getByRole("row", { name: "Main line" }).waitFor();
    // "Number" and "Demo on WhatsApp" have no emoji; the others have one.
    const lefts = await Promise.all(
      ["Main line", "Number", "Demo on WhatsApp", "Support desk"].map(async (name) =>
        Math.round((await page.getByRole("row", { name, exact: true }).getByText(name, { exact: true }).boundingBox())!.x),
      ),
    );
    expect(new Set(lefts).size).toBe(1);
  });
});

describe("what a reload shows", () => {
  const noAnswer = (page: Page) => page.getByRole("switch", { name: "When no one answers" });

  it("voicemail turned off and reloaded right after its toast stays off, before and after the number is read again", async () => {
    const page = await signedIn();
    await openSetting(page, "Main line", "Voicemail");
    await poll(() => noAnswer(page).getAttribute("aria-checked")).toBe("true");
    await noAnswer(page).click();
    await page.getByText("Voicemail disabled").first().waitFor();
    expect(world.fixtures.account.phoneNumber.no_answer_action).toEqual({ type: "end_call" });
    // The number's read after the reload is held back: only the copy on disk can show the change.
    await world.control("POST", "/__control/hold", { operation: "getPhoneNumber" });
    await page.reload();
    await openSetting(page, "Main line", "Voicemail");
    await waitFor(held, (h) => h.some((r) => r.operation === "getPhoneNumber"), "the number's read");
    expect(await noAnswer(page).getAttribute("aria-checked")).toBe("false");
    await shot(page, SHOTS, "voicemail-after-reload-light");
    await world.control("POST", "/__control/release", {});
    await poll(async () => (await world.requests("getPhoneNumber")).map((r) => r.status)).toContain(200);
    expect(await noAnswer(page).getAttribute("aria-checked")).toBe("false");
  });

  it("the number's screens read the number again when they open", async () => {
    const page = await signedIn();
    await openSetting(page, "Main line", "Voicemail");
    await poll(() => noAnswer(page).getAttribute("aria-checked")).toBe("true");
    await page.getByRole("button", { name: "Back" }).last().click();
    await page.locator("[data-number-page]").waitFor();
    // Changed on the service without a word to the pages (another device, a lost sync frame).
    world.fixtures.account.phoneNumber.no_answer_action = { type: "end_call" };
    world.fixtures.account.phoneNumber.auto_call_recording = false;
    await settingRow(page, "Voicemail").getByRole("button", { name: "Configure" }).click();
    await poll(() => noAnswer(page).getAttribute("aria-checked")).toBe("false");
    await page.getByRole("button", { name: "Back" }).last().click();
    await poll(() => page.getByRole("switch", { name: "Automatically record calls" }).getAttribute("aria-checked")).toBe("false");
  });
});

describe("dialogs", () => {
  it("ring targets are saved current first, then new, each with its timeout", async () => {
    const page = await signedIn();
    await openSetting(page, "Main line", "Direct ring");
    await page.getByRole("button", { name: "Manage ring targets" }).click();
    const dialog = page.getByRole("dialog", { name: "Ring targets" });
    await dialog.getByRole("button", { name: "Add target" }).click();
    await page.getByRole("checkbox", { name: /Kai Nakamura/ }).click();
    await page.getByRole("checkbox", { name: /Night shift/ }).click();
    await page.getByRole("button", { name: "Add (2)" }).click();
    await dialog.getByRole("region", { name: "New" }).or(dialog.locator("section[aria-label=New]")).first().waitFor();
    await dialog.getByRole("button", { name: "Ring timeout for Kai Nakamura" }).click();
    await page.getByRole("menuitem", { name: "45 seconds" }).click();
    await shot(page, SHOTS, "ring-targets-light");
    await dialog.getByRole("button", { name: "Save" }).click();
    await poll(() => page.getByText("Ring targets updated").count()).toBe(1);
    const [write] = (await world.requests("updatePhoneNumber")).map((r) => r.body);
    expect(write.ring_strategy).toBe("sequential");
    expect(write.ring_targets).toEqual([
      { kind: "user", user_id: "usr_demo", ring_timeout_seconds: null },
      { kind: "member_group", member_group_id: "mg_sales", ring_timeout_seconds: 20 },
      { kind: "desk_phone", sip_device_id: "sip_front", ring_timeout_seconds: null },
      { kind: "pstn", pstn_number: "+15550100777", ring_timeout_seconds: 30 },
      { kind: "user", user_id: "usr_kai", ring_timeout_seconds: 45 },
      { kind: "member_group", member_group_id: "mg_night", ring_timeout_seconds: null },
    ]);
  });

  it("three user adds where the second fails: the first lands, the error shows, the third is not tried", async () => {
    const page = await signedIn();
    await openNumberPage(page, "Main line");
    await world.control("POST", "/__control/fail", { operation: "addUserToPhoneNumber", when: { email: "lee.park@quillmere.test" }, status: 400 });
    await page.getByRole("button", { name: "Manage users" }).click();
    const dialog = page.getByRole("dialog", { name: "Users" });
    await dialog.getByRole("button", { name: "Add user" }).click();
    for (const name of [/Kai Nakamura/, /lee\.park/, /Ola Bakare/]) await page.getByRole("checkbox", { name }).first().click();
    await page.getByRole("button", { name: "Add (3)" }).click();
    await poll(() => page.getByText("Invalid request").count()).toBeGreaterThan(0);
    expect((await world.requests("addUserToPhoneNumber")).map((r) => r.body.email)).toEqual(["kai@quillmere.test", "lee.park@quillmere.test"]);
    await poll(() => dialog.locator("[data-user=usr_kai]").count()).toBe(1);
    await shot(page, SHOTS, "users-light");
  });
});

describe("setting pages", () => {
  it("auto-replies: the counter turns red above the limit, nothing is sent, Escape restores the text and leaves the dialog open", async () => {
    const page = await signedIn();
    await openSetting(page, "Main line", "Auto-replies");
    await page.getByRole("button", { name: /Sorry we missed you/ }).click();
    const box = page.getByRole("textbox", { name: "Auto-reply message" });
    await box.fill("x".repeat(170));
    const counter = page.locator("[data-counter]");
    expect(await counter.textContent()).toBe("170 / 160");
    expect(await counter.getAttribute("class")).toContain("text-danger");
    await shot(page, SHOTS, "auto-replies-over-light");
    await page.getByRole("heading", { name: "Auto-replies" }).click();
    expect(await world.requests("updateAutoReply")).toEqual([]);
    await box.focus();
    await page.keyboard.press("Escape");
    await poll(() => box.count()).toBe(0);
    expect(await page.getByRole("button", { name: /Sorry we missed you/ }).count()).toBe(1);
    expect(await page.getByRole("dialog", { name: "Settings" }).or(page.locator("[data-number-page], [data-trigger]")).count()).toBeGreaterThan(0);
  });

  it("an overlapping special date is refused with its neighbour's name and nothing is written", async () => {
    const page = await signedIn();
    await openSetting(page, "Main line", "Business Hours");
    await page.getByRole("button", { name: "Add a date" }).click();
    const dialog = page.getByRole("dialog", { name: "Add a special date" });
    await dialog.getByRole("button", { name: "Dates" }).click();
    await shot(page, SHOTS, "range-picker-light");
    const christmas = page.locator("[data-range-picker]").getByRole("button", { name: /December 25/ }).first();
    await christmas.click();
    await christmas.click();
    await page.getByRole("button", { name: "Apply" }).click();
    await dialog.getByRole("button", { name: "Add date" }).click();
    await poll(() => dialog.getByText("Shares a day with Christmas.").count()).toBe(1);
    expect(await world.requests("updatePhoneNumberBusinessHours")).toEqual([]);
    await shot(page, SHOTS, "special-date-overlap-light");
  });

  it("a number without business hours offers an empty week that the first change creates; a failed read offers another", async () => {
    world.fixtures.businessHours.splice(0);
    await world.control("POST", "/__control/fail", { operation: "getPhoneNumberBusinessHours", status: 500, times: 50 });
    const page = await signedIn({ contextOptions: { timezoneId: "Asia/Tokyo" } });
    await openSetting(page, "Main line", "Business Hours");
    const failed = page.locator('[data-hours-page="failed"]');
    await failed.getByText("Couldn't load business hours").waitFor({ timeout: 30_000 });
    await shot(page, SHOTS, "business-hours-failed-light");
    await world.control("DELETE", "/__control/rules");
    await failed.getByRole("button", { name: "Try again" }).click();
    const enable = page.getByRole("switch", { name: "Enable business hours" });
    await enable.waitFor();
    expect(await page.getByText("Loading…").count()).toBe(0);
    expect(await enable.isChecked()).toBe(false);
    // The browser runs in Tokyo: the week starts in its zone.
    await poll(() => page.getByRole("combobox", { name: "Timezone" }).textContent()).toBe("Tokyo");
    await shot(page, SHOTS, "business-hours-not-set-light");
    await enable.click();
    await poll(() => page.getByText("Business hours enabled").count()).toBe(1);
    const [sent] = await world.requests("updatePhoneNumberBusinessHours");
    expect(sent!.body).toMatchObject({ enabled: true, timezone_id: "tz_tokyo" });
    expect(sent!.body.days).toHaveLength(7);
    expect(sent!.body.days.every((d: { closed_all_day: boolean }) => d.closed_all_day)).toBe(true);
    await page.getByRole("checkbox", { name: "Monday" }).click();
    await poll(() => page.getByText("Business hours updated").count()).toBe(1);
    const days = (await world.requests("updatePhoneNumberBusinessHours")).at(-1)!.body.days;
    expect(days[0]).toMatchObject({ day_of_week: "Monday", closed_all_day: false, from_time: "09:00", to_time: "17:00" });

    // Both states in dark.
    world.fixtures.businessHours.splice(0);
    await world.control("POST", "/__control/fail", { operation: "getPhoneNumberBusinessHours", status: 500, times: 50 });
    const dark = await signedIn({ dark: true, contextOptions: { timezoneId: "Asia/Tokyo" } });
    await openSetting(dark, "Main line", "Business Hours");
    await dark.locator('[data-hours-page="failed"]').getByRole("button", { name: "Try again" }).waitFor({ timeout: 30_000 });
    await shot(dark, SHOTS, "business-hours-failed-dark");
    await world.control("DELETE", "/__control/rules");
    await dark.locator('[data-hours-page="failed"]').getByRole("button", { name: "Try again" }).click();
    await dark.getByRole("switch", { name: "Enable business hours" }).waitFor();
    await shot(dark, SHOTS, "business-hours-not-set-dark");
  }, 120_000);

  it("a timezone change sends the list's id and the page shows the stored zone after a reload", async () => {
    const page = await signedIn();
    await openSetting(page, "Main line", "Business Hours");
    await page.getByRole("combobox", { name: "Timezone" }).click();
    await page.getByPlaceholder("Search timezones").fill("tok");
    await page.getByRole("option", { name: /Tokyo/ }).click();
    await poll(() => page.getByText("Timezone updated").count()).toBe(1);
    expect((await world.requests("updatePhoneNumberBusinessHours")).map((r) => r.body.timezone_id)).toEqual(["tz_tokyo"]);
    await page.reload();
    await openSetting(page, "Main line", "Business Hours");
    await poll(() => page.getByRole("combobox", { name: "Timezone" }).textContent()).toBe("Tokyo");
  });
});

describe("screenshots", () => {
  for (const dark of [false, true]) {
    const mode = dark ? "dark" : "light";
    it(`every page, dialog and menu (${mode})`, async () => {
      const page = await signedIn({ dark });
      await page.locator("[data-home]").waitFor();
      await openSettingsTab(page, "Numbers");
      await page.getByRole("row", { name: "Main line" }).waitFor();
      await shot(page, SHOTS, `numbers-tab-${mode}`);
      await page.getByRole("row", { name: "Main line" }).getByRole("button", { name: "Number actions" }).click();
      await shot(page, SHOTS, `number-actions-menu-${mode}`);
      await page.keyboard.press("Escape");
      await page.getByRole("row", { name: "Main line" }).click();
      await page.locator("[data-number-page]").waitFor();
      await shot(page, SHOTS, `number-page-${mode}`);
      for (const [row, name] of [
        ["Direct ring", "direct-ring"],
        ["Sticky Agent", "sticky-agent"],
        ["Auto-replies", "auto-replies"],
        ["Business Hours", "business-hours"],
      ] as const) {
        await settingRow(page, row).getByRole("button", { name: "Configure" }).click();
        await page.getByRole("button", { name: "Back" }).last().waitFor();
        await shot(page, SHOTS, `${name}-${mode}`);
        if (name === "business-hours") {
          await page.getByRole("button", { name: "More for Christmas" }).click();
          await shot(page, SHOTS, `special-date-menu-${mode}`);
          await page.getByRole("menuitem", { name: "Edit" }).click();
          await shot(page, SHOTS, `special-date-dialog-${mode}`);
          await page.getByRole("button", { name: "Cancel" }).click();
          await page.getByRole("combobox", { name: "Timezone" }).click();
          await shot(page, SHOTS, `timezone-picker-${mode}`);
          await page.keyboard.press("Escape");
        }
        if (name === "direct-ring") {
          await page.getByRole("button", { name: "Manage ring targets" }).click();
          await shot(page, SHOTS, `ring-targets-dialog-${mode}`);
          await page.getByRole("button", { name: "Cancel" }).click();
        }
        await page.getByRole("button", { name: "Back" }).last().click();
        await page.locator("[data-number-page]").waitFor();
      }
      await page.getByRole("button", { name: "Manage users" }).click();
      await shot(page, SHOTS, `users-dialog-${mode}`);
      await page.getByRole("button", { name: "Done" }).click();
      await page.getByRole("button", { name: "Back" }).last().click();
      await page.getByRole("row", { name: "Support desk" }).click();
      await page.locator("[data-number-page]").waitFor();
      await shot(page, SHOTS, `number-call-flow-${mode}`);
      await page.getByRole("button", { name: "Back" }).last().click();
      await page.getByRole("row", { name: "Demo on WhatsApp" }).click();
      await page.locator("[data-number-page]").waitFor();
      await shot(page, SHOTS, `number-whatsapp-${mode}`);
      await page.getByRole("button", { name: "Back" }).last().click();
      await page.getByRole("row", { name: "London office" }).click();
      await page.locator("[data-number-page]").waitFor();
      await shot(page, SHOTS, `number-held-${mode}`);
    });
  }
});
