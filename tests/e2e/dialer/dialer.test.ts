// The dialer in Chromium against the stand-in: mod+d opens the keypad,
// typing and pasting, the line chooser, the contacts beside the keypad with
// Recent and All paging, and Call handing the number to the calling engine.
import { resolve } from "node:path";
import type { Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { shot, startStandInWorld, type StandInWorld } from "../support/standIn";

const SCREENSHOTS = resolve("out/e2e-dialer");
let world: StandInWorld;

// A microphone and a few named devices, so a call can start without a real
// device and the device menu has names to show.
const FAKE_MEDIA = () => {
  const devices = [
    { kind: "audioinput", deviceId: "default", label: "Default", groupId: "g" },
    { kind: "audioinput", deviceId: "mic-desk", label: "Desk microphone", groupId: "g1" },
    { kind: "audioinput", deviceId: "mic-headset", label: "Headset microphone", groupId: "g2" },
    { kind: "audioinput", deviceId: "mic-cam", label: "Webcam microphone", groupId: "g3" },
    { kind: "audioinput", deviceId: "mic-usb", label: "USB microphone", groupId: "g4" },
    { kind: "audiooutput", deviceId: "spk-desk", label: "Desk speakers", groupId: "g1" },
    { kind: "audiooutput", deviceId: "spk-headset", label: "Headset", groupId: "g2" },
  ];
  const media = navigator.mediaDevices;
  media.enumerateDevices = async () => devices.map((d) => ({ ...d, toJSON: () => d })) as unknown as MediaDeviceInfo[];
  media.getUserMedia = async () => {
    const context = new AudioContext();
    const osc = context.createOscillator();
    const out = context.createMediaStreamDestination();
    osc.connect(out);
    osc.start();
    return out.stream;
  };
};

const EXTRA_CONTACTS = Array.from({ length: 70 }, (_, i) => ({
  id: `ct_extra_${i}`,
  team_id: "team_demo",
  first_name: `Zed${String(i).padStart(2, "0")}`,
  last_name: "Extra",
  phone_numbers: [`+1555010${String(3000 + i)}`],
  emails: [],
}));

beforeAll(async () => {
  world = await startStandInWorld();
  world.fixtures.contacts.push(...EXTRA_CONTACTS);
}, 300_000);

afterAll(async () => {
  await world?.close();
});

async function home(options: { dark?: boolean; width?: number } = {}) {
  const signed = await world.signedIn({ ...options, contextOptions: { permissions: ["clipboard-read", "clipboard-write"] } });
  await signed.context.addInitScript(FAKE_MEDIA);
  await signed.page.reload();
  await signed.page.getByRole("button", { name: "New call" }).waitFor();
  return signed;
}

/** The calls the pages have asked the stand-in to place, oldest first (every case of the file shares one stand-in). */
async function placed(): Promise<Array<Record<string, unknown>>> {
  const frames = await world.control("GET", "/__control/ws/frames");
  return (frames.frames as Array<{ frame: any }>).map((f) => f.frame).filter((f) => f.type === "make_outbound_call");
}

async function openDialer(page: Page) {
  await page.keyboard.press("Control+d");
  await page.locator("[data-call-window=open] [data-measured]").waitFor();
}

const field = (page: Page) => page.getByLabel("Phone number");
const shown = (page: Page) => page.locator("[data-number-display]");

/** The running call's device menu: keypad hidden, More → Audio settings. */
async function openDeviceMenu(page: Page) {
  const callView = page.getByRole("region", { name: "Call", exact: true });
  await callView.getByRole("button", { name: "Hide keypad" }).click();
  await callView.getByRole("button", { name: "More", exact: true }).click();
  await page.getByRole("menuitem", { name: "Audio settings" }).click();
  await page.getByRole("menuitemradio", { name: "Desk microphone" }).waitFor();
}

describe("the dialer", () => {
  it("opens with mod+d, takes typing, keypad presses, paste and Delete, and closes with mod+d", async () => {
    const { context, page } = await home();
    await openDialer(page);
    await expect(field(page).evaluate((el) => el === document.activeElement)).resolves.toBe(true);
    await page.keyboard.type("555-0109");
    await expect(field(page).inputValue()).resolves.toBe("5550109");
    await page.locator("[data-key='9']").click();
    await page.locator("[data-key='9']").click();
    await expect(shown(page).textContent()).resolves.toBe("(555) 010-999");
    await page.getByRole("button", { name: "Delete" }).dispatchEvent("pointerdown");
    await page.getByRole("button", { name: "Delete" }).dispatchEvent("pointerup");
    await expect(field(page).inputValue()).resolves.toBe("55501099");

    // Paste outside the field: the clipboard's number, stripped.
    await page.evaluate(() => navigator.clipboard.writeText("(555) 010-9999 ext"));
    await page.locator("[data-compose-view] header").click();
    await page.keyboard.press("Control+v");
    await expect.poll(() => field(page).inputValue(), { timeout: 15_000 }).toBe("5550109999");
    await shot(page, SCREENSHOTS, "keypad-light");

    await page.keyboard.press("Control+d");
    await page.locator("[data-call-window=closed]").waitFor();
    // Opening again starts from an empty number.
    await openDialer(page);
    await expect(field(page).inputValue()).resolves.toBe("");
    await context.close();
  });

  it("says when a confirmed number is not a phone number, and an edit clears the error", async () => {
    const { context, page } = await home();
    await openDialer(page);
    await page.keyboard.type("555");
    await page.keyboard.press("Enter");
    await page.getByRole("alert").filter({ hasText: "Enter a valid phone number" }).waitFor();
    await page.keyboard.type("0");
    await page.getByRole("alert").waitFor({ state: "detached" });
    await context.close();
  });

  it("a number one digit short is not rung until its last digit is typed", async () => {
    const before = (await placed()).length;
    const { context, page } = await home();
    await openDialer(page);
    await page.keyboard.type("+44207946099");
    await page.keyboard.press("Enter");
    // Nothing placed: the field says so, as for any number that isn't one yet.
    await page.getByRole("alert").filter({ hasText: "Enter a valid phone number" }).waitFor();
    expect((await placed()).slice(before)).toEqual([]);
    await page.keyboard.type("0");
    await page.keyboard.press("Enter");
    await page.getByRole("region", { name: "Call", exact: true }).waitFor();
    // The call frame reaches the stand-in about when the call view shows.
    await expect.poll(async () => (await placed()).slice(before)).toEqual([expect.objectContaining({ to_number: "+442079460990" })]);
    await page.getByRole("button", { name: "Hang up" }).click();
    await page.locator("[data-call-window=closed]").waitFor();
    const recents = await page.evaluate(() => JSON.parse(localStorage.getItem("recent_outbound_calls") ?? "null"));
    expect(recents.state.recents).not.toContain("+44207946099");
    await context.close();
  });

  it("chooses the line to call from and keeps it", async () => {
    const { context, page } = await home();
    await openDialer(page);
    await page.locator("[data-line-chooser]").click();
    const support = page.getByRole("menuitemradio", { name: /Support desk/ });
    await support.waitFor();
    await shot(page, SCREENSHOTS, "line-chooser-light");
    await support.click();
    await expect(page.locator("[data-line-chooser]").textContent()).resolves.toContain("Support desk");
    const stored = await page.evaluate(() => JSON.parse(localStorage.getItem("selected_outbound_number") ?? "null"));
    expect(stored).toEqual({ state: { selected: "+15550100110" }, version: 0 });
    await context.close();
  });

  it("lists contacts 30 at a time, searches them, and a contact's Call places it through the engine", async () => {
    await world.control("DELETE", "/__control/requests");
    const before = (await placed()).length;
    const { context, page } = await home();
    await openDialer(page);
    const rows = page.locator("[aria-label='All contacts'] [data-contact-row]");
    await expect.poll(() => rows.count(), { timeout: 15_000 }).toBe(30);
    await page.locator("[data-contacts-scroll]").evaluate((el) => el.scrollTo({ top: el.scrollHeight }));
    await expect.poll(() => rows.count(), { timeout: 15_000 }).toBe(60);
    await page.locator("[data-contacts-scroll]").evaluate((el) => el.scrollTo({ top: el.scrollHeight }));
    await expect.poll(() => rows.count(), { timeout: 15_000 }).toBe(80);
    await page.getByLabel("Search contact").fill("grace");
    await expect.poll(() => rows.count(), { timeout: 15_000 }).toBe(1);
    await page.getByLabel("Search contact").fill("");

    await page.getByRole("button", { name: "Call Grace Holloway" }).click();
    // The call window moves on to the call once the engine has it.
    await page.getByRole("region", { name: "Call", exact: true }).waitFor();
    await expect
      .poll(async () => (await placed()).slice(before))
      .toEqual([expect.objectContaining({ to_number: "+15550100203", from_number: "+15550100100", ringback: "server" })]);
    await shot(page, SCREENSHOTS, "call-placed-light");

    // The device menu of the running call.
    await openDeviceMenu(page);
    await shot(page, SCREENSHOTS, "device-menu-light");
    await page.keyboard.press("Escape");
    await page.getByRole("button", { name: "Hang up" }).click();
    // mod+d opens the dialer only once the ended call's window has closed itself.
    await page.locator("[data-call-window=closed]").waitFor();

    // The number called is now among the recent ones that are contacts.
    await openDialer(page);
    await page.getByRole("list", { name: "Recent" }).getByText("Grace Holloway").waitFor();
    await shot(page, SCREENSHOTS, "contacts-recent-light");
    await context.close();
  });

  it("Call with an empty number fills in the last number called", async () => {
    const { context, page } = await home();
    await openDialer(page);
    await page.getByRole("button", { name: "Call", exact: true }).click();
    // The fixtures' call history has an outgoing call; the field takes its number.
    await expect.poll(() => field(page).inputValue(), { timeout: 15_000 }).not.toBe("");
    await context.close();
  });
});

describe("the dialer in dark mode and on a narrow window", () => {
  // Two sign-ins: give it the time of two cases.
  it("looks right", { timeout: 120_000 }, async () => {
    const { context, page } = await home({ dark: true });
    await openDialer(page);
    await page.keyboard.type("5550100201");
    await shot(page, SCREENSHOTS, "keypad-dark");
    await page.locator("[data-line-chooser]").click();
    await page.getByRole("menuitemradio", { name: /Support desk/ }).waitFor();
    await shot(page, SCREENSHOTS, "line-chooser-dark");
    await page.keyboard.press("Escape");
    await page.getByRole("button", { name: "Call Ada Lovell" }).click();
    await openDeviceMenu(page);
    await shot(page, SCREENSHOTS, "device-menu-dark");
    await page.keyboard.press("Escape");
    await page.getByRole("button", { name: "Hang up" }).click();
    await context.close();

    const narrow = await home({ width: 700 });
    await openDialer(narrow.page);
    await expect(narrow.page.locator("[data-dialer-contacts]").count()).resolves.toBe(0);
    await shot(narrow.page, SCREENSHOTS, "keypad-narrow-light");
    await narrow.context.close();
  });
});
