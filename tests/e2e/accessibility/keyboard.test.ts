// What a keyboard-only user meets in Chromium: dialogs and menus take focus
// when they open, keep it, give it back to what opened them and close on
// Escape; a call flow's entry is connected to a step without a pointer; the
// focus ring shows in both themes; motion stops where the system asks for less.
import { resolve } from "node:path";
import type { Locator, Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { openNumberPage, openSettingsTab } from "../support/locators";
import { shot } from "../support/standIn";
import { pollWithin, useStandInWorld } from "../support/world";

const SHOTS = resolve("out/e2e-a11y-keyboard");
const poll = pollWithin(20_000);
const stand = useStandInWorld({ signedIn: { width: 1440, height: 900 } });
const { signedIn } = stand;

const focused = (locator: Locator) => locator.evaluate((el) => el === document.activeElement || el.contains(document.activeElement)).catch(() => false);

/** Presses Tab until `target` has the focus. */
async function tabTo(page: Page, target: Locator, limit = 80) {
  for (let i = 0; i < limit; i += 1) {
    if (await focused(target)) return;
    await page.keyboard.press("Tab");
  }
  throw new Error(`Tab never reached ${target}`);
}

/** What has the focus, as a short description. */
const active = (page: Page) => page.evaluate(() => {
  const el = document.activeElement as HTMLElement | null;
  return el ? `${el.tagName.toLowerCase()} ${el.getAttribute("aria-label") ?? el.textContent?.trim().slice(0, 30) ?? ""}` : "none";
});

/** Signs in, opens the settings tab and presses Enter on its `opener`, focused; the page and that button. */
async function openFromTheKeyboard(tab: string, opener: string) {
  const page = await signedIn();
  await page.locator("[data-home]").waitFor();
  await openSettingsTab(page, tab);
  const button = page.getByRole("button", { name: opener, exact: true }).first();
  await button.waitFor();
  await button.focus();
  await page.keyboard.press("Enter");
  return { page, button };
}

describe("dialogs and menus from the keyboard", () => {
  it.each([
    { tab: "Team", opener: "Invite", role: "dialog", name: "Invite teammates" },
    { tab: "Roles", opener: "New role", role: "dialog", name: "New role" },
    { tab: "Snippets", opener: "New snippet", role: "dialog", name: "New snippet" },
    { tab: "Numbers", opener: "Buy number", role: "dialog", name: "Buy a number" },
    { tab: "Member groups", opener: "Group actions", role: "menu", name: "" },
  ] as const)("$tab: $opener takes the focus in, keeps it on Tab, and Escape gives it back", async ({ tab, opener, role, name }) => {
    const { page, button } = await openFromTheKeyboard(tab, opener);
    const popup = name ? page.getByRole(role, { name }).last() : page.getByRole(role).last();
    await popup.waitFor();
    await poll(() => focused(popup)).toBe(true);
    // More presses than the popup has controls: the focus comes round again instead of leaving.
    // A Tab past the last control lands on the trap's edge, which hands the focus round on the next frame.
    for (let i = 0; i < 12; i += 1) {
      await page.keyboard.press(role === "menu" ? "ArrowDown" : "Tab");
      const after = `after ${i + 1} presses the focus went to ${await active(page)}`;
      await expect.poll(() => focused(popup), { timeout: 20_000, message: after }).toBe(true);
    }
    await page.keyboard.press("Escape");
    await popup.waitFor({ state: "detached" });
    await poll(() => focused(button)).toBe(true);
  }, 120_000);

  it.each([
    { tab: "Team", opener: "Invite", name: "Invite teammates", close: "Cancel" },
    { tab: "Roles", opener: "New role", name: "New role", close: "Close" },
    { tab: "Roles", opener: "New role", name: "New role", close: "Cancel" },
    { tab: "Numbers", opener: "Buy number", name: "Buy a number", close: "Close" },
    { tab: "Numbers", opener: "Buy number", name: "Buy a number", close: "Cancel" },
  ] as const)("$tab: $name's $close button, pressed from the keyboard, gives the focus back to $opener", async ({ tab, opener, name, close }) => {
    const { page, button } = await openFromTheKeyboard(tab, opener);
    const popup = page.getByRole("dialog", { name }).last();
    await popup.waitFor();
    await tabTo(page, popup.getByRole("button", { name: close, exact: true }));
    await page.keyboard.press("Enter");
    await popup.waitFor({ state: "detached" });
    await poll(() => focused(button)).toBe(true);
  }, 120_000);
});

describe("a call flow from the keyboard", () => {
  it("the entry is connected to a new step through its own picker, the list walked with the arrow keys", async () => {
    const page = await signedIn();
    await openNumberPage(page, "Main line");
    await page.getByRole("button", { name: "Ring behavior" }).click();
    await page.getByRole("menuitem", { name: "Call flow" }).click();
    await page.locator("[data-layout]").filter({ has: page.getByText("Call flow", { exact: true }) }).getByRole("button", { name: "Configure" }).click();
    const editor = page.locator("[data-call-flow-editor]");
    await editor.locator(".react-flow__node").first().waitFor();
    expect(await editor.locator(".react-flow__edge").count()).toBe(0);

    const picker = editor.getByRole("combobox", { name: "Connect Incoming call to a step" });
    await tabTo(page, picker);
    await page.keyboard.press("ArrowDown");
    const list = page.getByRole("listbox", { name: "Steps" });
    await list.waitFor();
    // The search field has the focus; the arrows go down the options and back up to it.
    await poll(() => page.evaluate(() => document.activeElement?.getAttribute("aria-label"))).toBe("Search steps…");
    await page.keyboard.press("ArrowDown");
    const options = list.getByRole("option");
    expect(await focused(options.nth(0))).toBe(true);
    await page.keyboard.press("ArrowDown");
    expect(await focused(options.nth(1))).toBe(true);
    await page.keyboard.press("ArrowUp");
    await page.keyboard.press("ArrowUp");
    expect(await page.evaluate(() => document.activeElement?.getAttribute("aria-label"))).toBe("Search steps…");
    await page.keyboard.type("Voicemail");
    await page.keyboard.press("ArrowDown");
    expect(await options.first().textContent()).toContain("Voicemail");
    await shot(page, SHOTS, "start-picker-light");
    await page.keyboard.press("Enter");

    await list.waitFor({ state: "detached" });
    await poll(() => editor.locator(".react-flow__edge").count()).toBe(1);
    expect(await editor.locator('.react-flow__node:has([data-step="voicemail"])').count()).toBe(1);
    // The focus is back on the picker, which now names the step it leads to.
    expect(await focused(picker)).toBe(true);
    expect(await picker.textContent()).toContain("Voicemail");
  }, 120_000);
});

describe("the focus ring", () => {
  it.each([false, true])("shows on a focused button at 3:1 against the page (dark %s)", async (dark) => {
    const page = await signedIn({ dark });
    await page.locator("[data-home]").waitFor();
    await openSettingsTab(page, "Team");
    const button = page.getByRole("button", { name: "Invite", exact: true });
    await tabTo(page, button);
    // Read once the button's transitions (its ring's colour among them) have run.
    const ring = await button.evaluate(async (el) => {
      await Promise.all(el.getAnimations().map((animation) => animation.finished));
      const style = getComputedStyle(el);
      return { style: style.outlineStyle, width: Number.parseFloat(style.outlineWidth), colour: style.outlineColor };
    });
    expect(ring.style).not.toBe("none");
    expect(ring.width).toBeGreaterThanOrEqual(2);
    // The settings dialog's pane is the raised background.
    const background = await page.evaluate(() => {
      const probe = document.createElement("div");
      probe.className = "bg-raised";
      document.body.append(probe);
      const colour = getComputedStyle(probe).backgroundColor;
      probe.remove();
      return colour;
    });
    expect(contrast(ring.colour, background), `${ring.colour} on ${background}`).toBeGreaterThanOrEqual(3);
    await shot(page, SHOTS, `focus-ring-${dark ? "dark" : "light"}`);
  });
});

describe("reduced motion", () => {
  it("a button's transition and a loading pulse end at once when the system asks for less motion, and run otherwise", async () => {
    const durations = async (reduce: boolean) => {
      const page = await signedIn({ contextOptions: { reducedMotion: reduce ? "reduce" : "no-preference" } });
      await page.locator("[data-home]").waitFor();
      return page.evaluate(() => {
        // Probes carrying the kit's transition and loading-pulse classes.
        const probe = (className: string) => {
          const el = document.createElement("div");
          el.className = className;
          document.body.append(el);
          const style = getComputedStyle(el);
          const out = { transition: Number.parseFloat(style.transitionDuration), animation: Number.parseFloat(style.animationDuration) };
          el.remove();
          return out;
        };
        return { transition: probe("transition").transition, pulse: probe("animate-pulse").animation };
      });
    };
    const calm = await durations(true);
    expect(calm.transition).toBeLessThan(0.001);
    expect(calm.pulse).toBeLessThan(0.001);
    const moving = await durations(false);
    expect(moving.transition).toBeGreaterThan(0.05);
    expect(moving.pulse).toBeGreaterThan(0.5);
  }, 120_000);
});

function contrast(a: string, b: string): number {
  const rgb = (c: string) => (c.match(/[\d.]+/g) ?? []).slice(0, 3).map(Number);
  const lum = (c: string) => {
    const [r, g, bl] = rgb(c).map((v) => {
      const s = v / 255;
      return s <= 0.03928 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r! + 0.7152 * g! + 0.0722 * bl!;
  };
  const [hi, lo] = [lum(a), lum(b)].sort((x, y) => y - x);
  return (hi! + 0.05) / (lo! + 0.05);
}
