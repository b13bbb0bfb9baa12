// The set-up window in Chromium against the stand-in: a new owner without a
// number picks one, sets it up (a name that fails or is blanked comes back,
// a preset chosen twice is sent once, out of hours hides while always
// open), skips the test and closes on the app step; closing is told to the
// service once and the window stays closed. The demo owner never gets it.
import { resolve } from "node:path";
import type { Page } from "playwright-core";
import { describe, expect, it, vi } from "vitest";
import { openSignedIn } from "../onboarding/pages";
import { shot } from "../support/standIn";
import { pollWithin, useStandInWorld } from "../support/world";

const SHOTS = resolve("out/e2e-setup-window");
const OWNER = { email: "setup@quillmere.test", password: "setup-password" };
vi.setConfig({ testTimeout: 240_000 });
const poll = pollWithin(30_000, 250);

const stand = useStandInWorld({ clear: ["/__control/rules", "/__control/requests"] });
const { world } = stand;

async function openHome(options: { dark?: boolean } = {}): Promise<Page> {
  const opened = stand.adopt(await openSignedIn(world, OWNER.email, OWNER.password, "/", options));
  opened.page.setDefaultTimeout(60_000);
  return opened.page;
}

const win = (page: Page) => page.getByRole("dialog", { name: "Set up your phone line" });
const row = (page: Page, label: string) => page.locator(`[data-setup-row="${label}"]`);
const requests = (operation: string) => world.requests(operation);

describe("the set-up window", () => {
  it("picks a number, sets it up, skips the test and closes for good", async () => {
    const page = await openHome();
    await win(page).getByRole("heading", { name: "Pick your number" }).waitFor();
    await win(page).getByText("Four quick steps · about 3 minutes").waitFor();
    await poll(() => win(page).locator("[data-step-item]").evaluateAll((items) => items.map((i) => i.getAttribute("data-step-item")))).toEqual(["pick", "set-up", "test", "app"]);
    // Continue waits for a choice.
    expect(await win(page).getByRole("button", { name: "Continue" }).isDisabled()).toBe(true);
    await shot(page, SHOTS, "pick-light");
    const offers = win(page).getByRole("radio");
    await offers.first().waitFor();
    await offers.first().click();
    await win(page).getByRole("button", { name: "Continue" }).click();
    await win(page).getByRole("heading", { name: "Set it up" }).waitFor();
    expect(await requests("purchasePoolNumber")).toHaveLength(1);

    // The name: blank and a failed save put the stored one back; a good one is saved trimmed.
    const name = row(page, "Line name").getByRole("textbox", { name: "Line name" });
    await name.waitFor();
    await shot(page, SHOTS, "set-up-light");
    await name.fill("   ");
    await name.blur();
    await poll(() => name.inputValue()).toBe("");
    expect(await requests("updatePhoneNumber")).toEqual([]);
    await world.control("POST", "/__control/fail", { operation: "updatePhoneNumber", status: 500, times: 1 });
    await name.fill("Bakery");
    await name.blur();
    await poll(() => name.inputValue()).toBe("");
    await name.fill("  Bakery line ");
    await name.blur();
    await page.getByText("Name updated").waitFor();
    expect((await requests("updatePhoneNumber")).at(-1)!.body).toEqual({ name: "Bakery line" });

    // Always open: no out-of-hours row; a weekday preset chosen twice is sent once.
    expect(await row(page, "Out of hours").count()).toBe(0);
    await row(page, "Business hours").getByRole("button").click();
    await page.getByRole("menuitem", { name: "Mon–Fri · 9–5" }).click();
    await page.getByText("Business hours updated").waitFor();
    await row(page, "Out of hours").waitFor();
    await row(page, "Business hours").getByRole("button").click();
    await page.getByRole("menuitem", { name: "Mon–Fri · 9–5" }).click();
    await poll(async () => (await requests("updatePhoneNumberBusinessHours")).length).toBe(1);
    const [hours] = await requests("updatePhoneNumberBusinessHours");
    expect(hours!.body.enabled).toBe(true);
    expect(hours!.body.days.filter((d: { closed_all_day: boolean }) => !d.closed_all_day).map((d: { day_of_week: string }) => d.day_of_week)).toEqual(["Monday", "Tuesday", "Wednesday", "Thursday", "Friday"]);

    await win(page).getByRole("button", { name: "Continue" }).click();
    await win(page).getByRole("heading", { name: "Give it a test ring" }).waitFor();
    await win(page).getByText("Waiting for your call").waitFor();
    await shot(page, SHOTS, "test-light");
    await win(page).getByRole("button", { name: "Skip the test" }).click();
    await win(page).getByRole("heading", { name: "Get the app" }).waitFor();
    await poll(() => win(page).locator("[data-qr]").count()).toBe(2);
    // Each code keeps a light border of four modules on every side, as phone cameras need.
    const quiet = await win(page)
      .locator("[data-qr]")
      .evaluateAll((svgs) =>
        (svgs as SVGSVGElement[]).map((svg) => {
          const box = svg.viewBox.baseVal;
          const dark = svg.querySelector("path")!.getBBox();
          return [dark.x - box.x, dark.y - box.y, box.x + box.width - dark.x - dark.width, box.y + box.height - dark.y - dark.height];
        }),
      );
    expect(quiet).toEqual([
      [4, 4, 4, 4],
      [4, 4, 4, 4],
    ]);
    await shot(page, SHOTS, "app-light");
    await win(page).getByRole("button", { name: "Go to your inbox" }).click();
    await poll(() => win(page).count()).toBe(0);
    await poll(async () => (await requests("setupWindowDone")).length).toBe(1);
    await page.reload();
    await page.locator("[data-home]").waitFor();
    await page.waitForTimeout(1500);
    expect(await win(page).count()).toBe(0);
  });

  it("a close the service doesn't take still closes it for this page", async () => {
    await world.control("POST", "/__control/fail", { operation: "setupWindowDone", status: 503 });
    const page = await openHome({ dark: true });
    await win(page).getByRole("heading", { name: "Pick your number" }).waitFor();
    await shot(page, SHOTS, "pick-dark");
    await win(page).getByRole("button", { name: "I'll pick one later" }).click();
    await poll(() => win(page).count()).toBe(0);
    await poll(async () => (await requests("setupWindowDone")).length).toBe(1);
  });

  it("the demo owner, who has numbers and is not owed it, never sees it", async () => {
    const opened = await stand.open();
    await opened.page.locator("[data-home]").waitFor();
    await opened.page.waitForTimeout(1500);
    expect(await win(opened.page).count()).toBe(0);
  });
});
