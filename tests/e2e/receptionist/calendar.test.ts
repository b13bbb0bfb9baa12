// Calendar booking in Chromium against the stand-in: the number's booking
// row, connect mode with no connections, a Cal.com key refused and accepted
// (masked, cleared, never logged), a switch refused, disconnecting the booked
// calendar, Google's sign-in in a new https window with the connection
// arriving live, a 45-minute event type, blocked dates, and screenshots.
import { resolve } from "node:path";
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { toastText } from "../support/locators";
import { shot } from "../support/standIn";
import { pollWithin, useStandInWorld } from "../support/world";
import { openReceptionist } from "./editor";

const SHOTS = resolve("out/e2e-receptionist-calendar");
const poll = pollWithin(20_000);
const { world, signedIn, context } = useStandInWorld({ signedIn: { width: 1440, height: 900 } });

const section = (page: Page) => page.locator('[data-list-section="Calendar"]');
const dialog = (page: Page) => page.getByRole("dialog").filter({ has: page.locator("[data-calendar-mode]") });
const mode = (page: Page) => dialog(page).locator("[data-calendar-mode]").getAttribute("data-calendar-mode");
const lastBody = async (operation: string) => (await world.requests(operation)).at(-1)?.body;

async function actionFor(page: Page, account: string, item: string) {
  await dialog(page).getByRole("button", { name: `Actions for ${account}` }).click();
  await page.getByRole("menuitem", { name: item }).click();
  // The menu leaves with an animation: the next row's menu, opened before it
  // has gone, would put a second item of the same name on the page.
  await page.getByRole("menu").waitFor({ state: "hidden" });
}

describe("calendar booking", () => {
  it("shows the number's booking; another connection forgets the target so a save asks for one", async () => {
    const page = await signedIn();
    await openReceptionist(page, /Main line/);
    const row = section(page).locator("[data-booking-row]");
    await poll(() => row.innerText()).toContain("Google Calendar — Front desk");
    expect(await row.innerText()).toContain("bookings@demo-team.test · 30 minute bookings");
    await section(page).scrollIntoViewIfNeeded();
    await shot(page, SHOTS, "section-light");
    await row.click();
    await poll(() => mode(page)).toBe("booking");
    await poll(() => dialog(page).getByRole("switch", { name: "Check Holidays for conflicts" }).getAttribute("aria-checked")).toBe("true");
    expect(await dialog(page).getByRole("switch", { name: "Check Front desk for conflicts" }).isDisabled()).toBe(true);
    expect(await dialog(page).getByRole("button", { name: "Blocked dates" }).innerText()).toBe("Dec 24 – Dec 26");
    await shot(page, SHOTS, "dialog-booking-light");
    await dialog(page).getByRole("button", { name: "Change" }).click();
    await poll(() => mode(page)).toBe("connect");
    await shot(page, SHOTS, "dialog-connect-light");
    await dialog(page).getByRole("button", { name: "Google Calendar spare@demo-team.test" }).click();
    await poll(() => mode(page)).toBe("booking");
    await dialog(page).getByRole("button", { name: "Save", exact: true }).click();
    await toastText(page, "Choose what this number books into").waitFor();
    expect(await world.requests("updateNumberBooking")).toEqual([]);
  });

  it("a bad Cal.com key stays masked; a good one reconnects, is cleared and never logged; the 45-minute type sends 45", async () => {
    const page = await signedIn();
    await openReceptionist(page, /Main line/);
    await section(page).locator("[data-booking-row]").click();
    await dialog(page).getByRole("button", { name: "Change" }).click();
    await actionFor(page, "cal.com/demo", "Reconnect");
    await dialog(page).getByText("Paste a fresh key for cal.com/demo. The number keeps what it books into.").waitFor();
    const key = dialog(page).getByLabel("Cal.com API key");
    expect(await key.getAttribute("type")).toBe("password");
    await key.fill("cal_live_nope");
    await dialog(page).getByRole("button", { name: "Connect", exact: true }).click();
    await toastText(page, "The key did not work").waitFor();
    expect(await key.inputValue()).toBe("cal_live_nope");
    await shot(page, SHOTS, "dialog-reconnect-light");
    await key.fill("  cal_live_demo1234  ");
    await dialog(page).getByRole("button", { name: "Connect", exact: true }).click();
    await toastText(page, "Calendar reconnected").waitFor();
    await poll(() => mode(page)).toBe("booking");
    await dialog(page).getByText("Handled by Cal.com").waitFor();
    await dialog(page).getByRole("button", { name: "Event type" }).click();
    await page.getByRole("menuitem", { name: "Consultation" }).click();
    await dialog(page).getByText("Set by the event type.").waitFor();
    expect(await dialog(page).getByText("45 minutes", { exact: true }).count()).toBe(1);
    await dialog(page).getByRole("button", { name: "Save", exact: true }).click();
    await toastText(page, "Booking settings saved").waitFor();
    expect(await lastBody("updateNumberBooking")).toMatchObject({ connection_id: "cal_calcom", target_ref: "evt_consult", target_label: "Consultation", duration_minutes: 45, buffer_minutes: 15 });
    const connects = await world.requests("connectCalendar");
    expect(connects.map((r) => r.body)).toEqual([{ provider: "calcom", api_key: "[redacted]" }, { provider: "calcom", api_key: "[redacted]" }]);
    const log = JSON.stringify(await world.control("GET", "/__control/requests"));
    expect(log).not.toContain("cal_live_demo1234");
    const stored = await page.evaluate(() => JSON.stringify(Object.entries(localStorage)));
    expect(stored).not.toContain("cal_live_demo1234");
    expect(stored).not.toContain("cal_live_nope");
    // Back in connect mode the field starts empty.
    await section(page).locator("[data-booking-row]").click();
    await dialog(page).getByRole("button", { name: "Change" }).click();
    expect(await dialog(page).getByLabel("Cal.com API key").inputValue()).toBe("");
  });

  it("switching on a calendar that needs reconnecting is refused; disconnecting the booked one leaves no chosen calendar", async () => {
    const page = await signedIn();
    await openReceptionist(page, /Main line/);
    await section(page).locator("[data-booking-row]").click();
    await dialog(page).getByRole("button", { name: "Change" }).click();
    await actionFor(page, "cal.com/demo", "Turn on");
    await toastText(page, "It needs reconnecting, not switching on").waitFor();
    await actionFor(page, "spare@demo-team.test", "Turn on");
    await toastText(page, "Calendar turned on").waitFor();
    page.once("dialog", (d) => {
      expect(d.message()).toBe("Disconnect bookings@demo-team.test? Any number booking into it stops offering times.");
      void d.accept();
    });
    await actionFor(page, "bookings@demo-team.test", "Disconnect");
    await toastText(page, "Calendar disconnected").waitFor();
    await poll(() => dialog(page).locator('[data-connection="cal_google"]').count()).toBe(0);
    expect(await mode(page)).toBe("connect");
    expect(await dialog(page).getByRole("button", { name: /^Back to/ }).count()).toBe(0);
    await page.keyboard.press("Escape");
    await section(page).getByText("No calendar yet. Connect one to let callers book a time.").waitFor();
  });

  it("Google's sign-in opens an https window; the connection the service adds shows without a reload", async () => {
    const page = await signedIn({ dark: true });
    await context().route("https://accounts.calendar-sign-in.invalid/**", (route) => route.fulfill({ status: 200, contentType: "text/html", body: "<p>Sign in</p>" }));
    await openReceptionist(page, /Main line/);
    await section(page).getByRole("button", { name: "Connect a calendar" }).click();
    await dialog(page).getByRole("button", { name: "Change" }).click();
    const popup = page.waitForEvent("popup");
    await dialog(page).getByRole("button", { name: "Sign in with Google" }).click();
    const opened = await popup;
    expect(new URL(opened.url()).protocol).toBe("https:");
    expect(await opened.evaluate(() => window.opener)).toBeNull();
    const state = new URL(opened.url()).searchParams.get("state");
    await world.control("POST", "/__control/calendars/google-return", { state, account: "new@demo-team.test" });
    await dialog(page).getByRole("button", { name: "Google Calendar new@demo-team.test" }).waitFor({ timeout: 20_000 });
    await shot(page, SHOTS, "dialog-connect-dark");
  });

  it("blocked dates: a day added, the same day twice refused, removed again", async () => {
    const page = await signedIn();
    await openReceptionist(page, /Main line/);
    await section(page).locator("[data-booking-row]").click();
    await dialog(page).getByRole("button", { name: "Blocked dates" }).click();
    const editor = page.locator("[data-blocked-dates]");
    await editor.getByLabel("Blocked from").fill("2027-01-01");
    await editor.getByRole("button", { name: "Add" }).click();
    await poll(() => dialog(page).getByRole("button", { name: "Blocked dates" }).innerText()).toBe("2 periods");
    await editor.getByLabel("Blocked from").fill("2027-01-01");
    await editor.getByLabel("Blocked until").fill("2027-01-01");
    await editor.getByText("Those days are already blocked.").waitFor();
    expect(await editor.getByRole("button", { name: "Add" }).isDisabled()).toBe(true);
    await shot(page, SHOTS, "blocked-dates-light");
    await editor.getByRole("button", { name: "Remove Dec 24, 2026 — Dec 26, 2026" }).click();
    await page.keyboard.press("Escape");
    await poll(() => dialog(page).getByRole("button", { name: "Blocked dates" }).innerText()).toBe("Jan 1");
    await dialog(page).getByRole("button", { name: "Save", exact: true }).click();
    await toastText(page, "Booking settings saved").waitFor();
    expect((await lastBody("updateNumberBooking")).blocked_periods).toEqual([{ from: "2027-01-01", to: "2027-01-01" }]);
  });

  it("a disconnect elsewhere reads the booking again without wiping unsaved choices", async () => {
    const page = await signedIn();
    await openReceptionist(page, /Main line/);
    await section(page).locator("[data-booking-row]").click();
    await dialog(page).getByRole("button", { name: "Buffer before and after" }).click();
    await page.getByRole("menuitem", { name: "1 hour" }).click();
    await dialog(page).getByRole("button", { name: "Change" }).click();
    page.once("dialog", (d) => void d.accept());
    await actionFor(page, "spare@demo-team.test", "Disconnect");
    await toastText(page, "Calendar disconnected").waitFor();
    await poll(async () => (await world.requests("getNumberBooking")).length).toBeGreaterThan(1);
    await dialog(page).getByRole("button", { name: "Back to bookings@demo-team.test" }).click();
    await poll(() => dialog(page).getByRole("button", { name: "Buffer before and after" }).innerText()).toBe("1 hour");
    await dialog(page).getByRole("button", { name: "Save", exact: true }).click();
    await toastText(page, "Booking settings saved").waitFor();
    expect(await lastBody("updateNumberBooking")).toMatchObject({ connection_id: "cal_google", target_ref: "primary", buffer_minutes: 60 });
  });

  it("a team without calendars opens the dialog in connect mode", async () => {
    const seed = world.fixtures.receptionistSkills;
    const saved = { calendars: seed.calendars, bookings: seed.bookings };
    seed.calendars = [];
    seed.bookings = {};
    await world.control("POST", "/__control/reset");
    try {
      const page = await signedIn();
      await openReceptionist(page, /Main line/);
      await section(page).getByText("No calendar yet. Connect one to let callers book a time.").waitFor();
      await section(page).getByRole("button", { name: "Connect a calendar" }).click();
      await poll(() => mode(page)).toBe("connect");
      expect(await dialog(page).getByRole("region", { name: "Calendar", exact: true }).count()).toBe(0);
      await dialog(page).getByText("Google signs you in; Cal.com takes a key. Neither books anything until a skill asks.").waitFor();
      expect(await dialog(page).getByRole("button", { name: "Connect", exact: true }).isDisabled()).toBe(true);
    } finally {
      Object.assign(seed, saved);
    }
  });
});

describe("the booking action follows the calendars", () => {
  /** Opens "Speak to sales", types "/" and answers whether "Book an appointment" can be picked, then closes the skill. */
  async function bookingOffered(page: Page): Promise<boolean> {
    await page.getByRole("region", { name: "Skills", exact: true }).getByRole("button", { name: "Speak to sales", exact: true }).click();
    const panel = page.locator("[data-editor-panel]");
    await panel.getByRole("textbox", { name: "Instructions" }).click();
    await page.keyboard.press("Control+End");
    await page.keyboard.type(" /Book");
    const option = page.getByRole("listbox", { name: "Actions" }).getByRole("option", { name: /Book an appointment/ });
    await option.waitFor();
    const offered = (await option.getAttribute("aria-disabled")) !== "true";
    await panel.getByRole("button", { name: "Cancel" }).click();
    await panel.waitFor({ state: "detached" });
    return offered;
  }

  it("disconnecting the booked calendar withdraws 'Book an appointment'; connecting one and booking into it offers it again, without a reload", async () => {
    const page = await signedIn();
    await openReceptionist(page, /Main line/);
    expect(await bookingOffered(page)).toBe(true);

    await section(page).locator("[data-booking-row]").click();
    await dialog(page).getByRole("button", { name: "Change" }).click();
    page.once("dialog", (d) => void d.accept());
    await actionFor(page, "bookings@demo-team.test", "Disconnect");
    await toastText(page, "Calendar disconnected").waitFor();
    await page.keyboard.press("Escape");
    await poll(() => bookingOffered(page)).toBe(false);

    await section(page).getByRole("button", { name: "Connect a calendar" }).click();
    await dialog(page).getByRole("button", { name: "Change" }).click();
    await dialog(page).getByLabel("Cal.com API key").fill("cal_live_demo1234");
    await dialog(page).getByRole("button", { name: "Connect", exact: true }).click();
    await toastText(page, "Calendar connected").waitFor();
    await dialog(page).getByRole("button", { name: "Event type" }).click();
    await page.getByRole("menuitem", { name: "Consultation" }).click();
    await dialog(page).getByRole("button", { name: "Save", exact: true }).click();
    await toastText(page, "Booking settings saved").waitFor();
    await poll(() => bookingOffered(page)).toBe(true);
  }, 120_000);
});
