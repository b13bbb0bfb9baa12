// The call panel in Chromium against the stand-in: the development page on
// the seeded calls (a teammate's call with a recording, a transcript of three
// voices, a summary, comments and a hostile note; the AI's call; the demo
// user's outgoing call; a missed call), a note written and removed, seeking
// from a transcript chip, a thread's call opening the panel, and screenshots
// of every tab, light and dark.
import { resolve } from "node:path";
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { shot } from "../support/standIn";
import { useStandInWorld } from "../support/world";

const SCREENSHOTS = resolve("out/e2e-call-panel");
const stand = useStandInWorld({ start: { env: { QUILLMERE_DEV_PAGES: "1" }, browserArgs: ["--autoplay-policy=no-user-gesture-required"] } });
const { world } = stand;

async function openCall(call: string, { dark = false, height = 900, reducedMotion = "no-preference" as "reduce" | "no-preference" } = {}): Promise<Page> {
  const { page } = await stand.open({ path: `/dev/call-panel?call=${call}`, dark, width: 1100, height, contextOptions: { reducedMotion } });
  page.on("pageerror", (error) => console.log("page error:", error.message));
  // The call arrives with the first sync.
  await page.getByRole("group", { name: "Call facts" }).waitFor({ timeout: 30_000 });
  return page;
}

const tab = (page: Page, name: string) => page.getByRole("group", { name: "Call tabs" }).getByRole("button", { name });
const fact = (page: Page, label: string) => page.locator(`[data-fact="${label}"] > span:last-child`);

describe("call panel", () => {
  it("shows a teammate's call with its facts and every tab, light and dark", async () => {
    for (const dark of [false, true]) {
      const page = await openCall("call_panel_team", { dark });
      const mode = dark ? "dark" : "light";
      expect(await fact(page, "Direction").textContent()).toBe("Incoming");
      expect(await fact(page, "Duration").textContent()).toBe("00:24");
      expect(await fact(page, "Handled by").innerText()).toContain("Sam Teammate");
      // Team users and desk phones arrive with the same first sync as the call.
      await expect.poll(() => fact(page, "Participants").textContent(), { timeout: 10_000 }).toMatch(/^.+, Sam Teammate, Demo User \[You\], Front desk$/);
      await page.locator("[data-call-player] [role=slider]").waitFor();

      await page.getByText("Quote is ready, waiting on the finance sign-off.").waitFor();
      await shot(page, SCREENSHOTS, `comments-${mode}`);

      await tab(page, "Notes").click();
      await page.getByText("Renewal moves to annual on the 30th.").waitFor();
      await shot(page, SCREENSHOTS, `notes-${mode}`);

      await tab(page, "Transcript").click();
      const lines = page.locator("[data-transcript-line]");
      await lines.first().waitFor();
      expect(await lines.count()).toBe(12);
      const speakers = await lines.evaluateAll((els) => els.slice(0, 7).map((el) => el.querySelector(".font-semibold")?.textContent));
      expect(speakers).toEqual(["Hedy Laine", "Sam Teammate", "Hedy Laine", "Sam Teammate", "Hedy Laine", "Sam Teammate", "Speaker 3"]);
      expect(await page.getByRole("button", { name: "Play from --:--" }).isDisabled()).toBe(true);
      await shot(page, SCREENSHOTS, `transcript-${mode}`);

      await tab(page, "Summary").click();
      await page.getByText(/^Hedy asked to move her team of twelve/).waitFor();
      await shot(page, SCREENSHOTS, `summary-${mode}`);
    }
  });

  it("names the AI, the demo user placing a call, and a missed call; tabs without content are disabled", async () => {
    const ai = await openCall("call_panel_ai");
    await fact(ai, "Handled by").getByText("AI receptionist").waitFor();
    expect(await ai.locator('[data-fact="Participants"]').count()).toBe(0);

    const out = await openCall("call_panel_out");
    expect(await out.locator('[data-fact="Placed by"] > span:last-child').innerText()).toContain("Demo User [You]");
    expect(await fact(out, "Direction").textContent()).toBe("Outgoing");

    const missed = await openCall("call_panel_missed");
    expect(await fact(missed, "Handled by").textContent()).toBe("Nobody answered");
    expect(await tab(missed, "Transcript").isDisabled()).toBe(true);
    expect(await tab(missed, "Summary").isDisabled()).toBe(true);
    expect(await missed.locator("[data-call-player]").count()).toBe(0);
    await shot(missed, SCREENSHOTS, "missed-light");
  });

  it("shows a teammate's note with a script, an onerror image and a javascript: link inert", async () => {
    const page = await openCall("call_panel_team");
    const dialogs: string[] = [];
    page.on("dialog", (d) => {
      dialogs.push(d.message());
      void d.dismiss();
    });
    await tab(page, "Notes").click();
    const note = page.locator("[data-rich-text-view]");
    await note.getByText("open the quote").waitFor();
    expect(await note.locator("script, img, a, [onerror]").count()).toBe(0);
    expect(await note.innerHTML()).not.toMatch(/javascript:|onerror|__notePwned/);
    await note.getByText("open the quote").click();
    await page.waitForTimeout(300);
    expect(await page.evaluate(() => (window as { __notePwned?: unknown }).__notePwned ?? null)).toBeNull();
    expect(dialogs).toEqual([]);
    // The kept formatting is still there.
    expect(await note.locator("strong").textContent()).toBe("annual");
    expect(await note.locator("li").count()).toBe(2);
  });

  it("saves a written note, shows a teammate's change live, and an emptied note deletes it", async () => {
    const page = await openCall("call_panel_out");
    await tab(page, "Notes").click();
    await page.getByText("No notes on this call yet.").waitFor();
    await page.getByRole("button", { name: "Write a note" }).click();
    const editor = page.getByRole("textbox", { name: "Call note" });
    await editor.click();
    await editor.pressSequentially("Delivery moves to Thursday");
    await page.getByRole("button", { name: "Save" }).click();
    await page.locator("[data-rich-text-view]").getByText("Delivery moves to Thursday").waitFor();
    const saves = await world.requests("saveCallNote");
    expect(saves.map((r) => [r.path, r.body])).toEqual([["/call-logs/call_panel_out/note", { body: "<p>Delivery moves to Thursday</p>" }]]);
    await page.getByText(/^Edited Just now$/).waitFor();

    await world.control("POST", "/__control/callpanel/note", { call_log_id: "call_panel_out", body: "<p>Delivery moves to <strong>Friday</strong></p>" });
    await page.locator("[data-rich-text-view]").getByText("Friday").waitFor();

    await page.getByRole("button", { name: "Edit" }).click();
    await editor.click();
    await page.keyboard.press("Control+A");
    await page.keyboard.press("Backspace");
    await page.getByRole("button", { name: "Save" }).click();
    await page.getByText("No notes on this call yet.").waitFor();
    expect((await world.requests("deleteCallNote")).map((r) => r.path)).toEqual(["/call-logs/call_panel_out/note"]);
    expect(await world.requests("saveCallNote")).toHaveLength(1);

    // An empty note on a call without one closes without a request.
    await page.getByRole("button", { name: "Write a note" }).click();
    await page.getByRole("button", { name: "Save" }).click();
    await page.getByText("No notes on this call yet.").waitFor();
    expect(await world.requests("saveCallNote")).toHaveLength(1);
    expect(await world.requests("deleteCallNote")).toHaveLength(1);
  });

  it("seeks the recording from a transcript chip, and scrolls a long transcript to its end", async () => {
    const page = await openCall("call_panel_team", { height: 620 });
    await tab(page, "Transcript").click();
    await page.getByRole("button", { name: "Play from 00:14" }).click();
    const wave = page.locator("[data-call-player] [role=slider]");
    await page.locator("[data-call-player]").getByRole("button", { name: "Play", exact: true }).click();
    await page.locator("[data-call-player]").getByRole("button", { name: "Pause", exact: true }).waitFor();
    // Playing goes on from the chip's second, not from the start.
    await page.waitForFunction(() => Number(document.querySelector("[data-call-player] [role=slider]")?.getAttribute("aria-valuenow")) >= 15, undefined, { timeout: 10_000 });
    expect(Number(await wave.getAttribute("aria-valuenow"))).toBeLessThan(24);

    const list = page.locator("[data-transcript]");
    const bottom = page.getByRole("button", { name: "Scroll to bottom" });
    await bottom.waitFor();
    await shot(page, SCREENSHOTS, "transcript-scroll-light");
    await bottom.click();
    await page.waitForFunction(() => {
      const el = document.querySelector("[data-transcript]")!;
      return el.scrollHeight - el.scrollTop - el.clientHeight <= 24;
    });
    await bottom.waitFor({ state: "detached" });
    expect(await list.evaluate((el) => el.scrollTop)).toBeGreaterThan(0);
  });

  // Read in the same task as the press: a glide has not moved yet, a jump is already there.
  it.each([
    { reducedMotion: "reduce", jumps: true },
    { reducedMotion: "no-preference", jumps: false },
  ] as const)("with reducedMotion $reducedMotion, Scroll to bottom jumps to the end at once: $jumps", async ({ reducedMotion, jumps }) => {
    const page = await openCall("call_panel_team", { height: 620, reducedMotion });
    await tab(page, "Transcript").click();
    const bottom = page.getByRole("button", { name: "Scroll to bottom" });
    await bottom.waitFor();
    const left = await bottom.evaluate((button) => {
      (button as HTMLElement).click();
      const el = document.querySelector("[data-transcript]")!;
      return el.scrollHeight - el.scrollTop - el.clientHeight;
    });
    expect(left <= 24).toBe(jumps);
    await page.waitForFunction(() => {
      const el = document.querySelector("[data-transcript]")!;
      return el.scrollHeight - el.scrollTop - el.clientHeight <= 24;
    });
  });

  it("opens from a thread's call bubble on the call's comments", async () => {
    const { page } = await stand.open({ width: 1500, height: 900 });
    const row = page.locator("[data-conversation-row=conv_comments_radia]");
    await row.waitFor({ timeout: 30_000 });
    await row.click();
    const bubble = page.locator('[data-entry="call"][data-server-id="call_comments_radia"] [data-bubble]');
    await bubble.waitFor({ timeout: 30_000 });
    await bubble.click({ position: { x: 8, y: 8 } });
    const panel = page.locator('[data-panel="call_comments_radia"]');
    await panel.getByRole("heading", { name: "Call" }).waitFor();
    await panel.getByText("Radia asked about moving to the team plan next month.").waitFor();
    expect(await tab(page, "Comments").getAttribute("aria-pressed")).toBe("true");
    await shot(page, SCREENSHOTS, "thread-opens-call-light");
  });
});
