// The assistant in Chromium against the stand-in: a question asked from a
// suggestion streams its answer into a new thread; Stop, change cards, a
// lost connection and a failed answer; the history screen; a hostile answer
// stays inert; members see no "Ask".
import { resolve } from "node:path";
import type { Page } from "playwright-core";
import { describe, expect, it, vi } from "vitest";
import { shot } from "../support/standIn";
import { pollWithin, useStandInWorld } from "../support/world";

const SHOTS = resolve("out/e2e-ask");
vi.setConfig({ testTimeout: 240_000 });
const poll = pollWithin(30_000, 200);

const stand = useStandInWorld({ clear: ["/__control/rules", "/__control/requests"] });
const { world } = stand;

/** Waits until the page's socket is back and signed in (the page reconnects after a back-off). */
async function reconnected() {
  await expect
    .poll(async () => ((await world.control("GET", "/__control/ws/connections")).connections as Array<{ authenticated: boolean }>).some((c) => c.authenticated), { timeout: 120_000, interval: 500 })
    .toBe(true);
}

async function openAsk(options: { dark?: boolean; width?: number } = {}): Promise<Page> {
  await markFrames();
  const opened = await stand.open(options);
  const page = opened.page;
  page.setDefaultTimeout(60_000);
  await page.locator("[data-home]").waitFor();
  // Narrow windows keep the sidebar in a drawer.
  if ((options.width ?? 1500) < 640) await page.locator("[data-drawer-toggle]").first().click();
  await page.getByRole("button", { name: "Ask", exact: true }).click();
  await page.locator("[data-ask-landing]").waitFor();
  return page;
}

const pane = (page: Page) => page.getByRole("region", { name: "Ask", exact: true });
const composer = (page: Page) => page.getByRole("textbox", { name: "Question for Ask" });
// The socket's frame log lasts the whole file: each case reads what came after its mark.
let framesMark = 0;
const allFrames = async () => ((await world.control("GET", "/__control/ws/frames")).frames as Array<{ frame: { type: string; [k: string]: unknown } }>).map((e) => e.frame);
const markFrames = async () => void (framesMark = (await allFrames()).length);
const sentFrames = async (type: string) => (await allFrames()).slice(framesMark).filter((f) => f.type === type);

describe("asking", () => {
  it("a suggestion streams into a new thread; the hostile answer stays inert; light and dark", async () => {
    for (const dark of [false, true]) {
      const page = await openAsk({ dark });
      const mode = dark ? "dark" : "light";
      const fetched: string[] = [];
      page.on("request", (r) => fetched.push(r.url()));
      await shot(page, SHOTS, `landing-${mode}`);
      await poll(() => composer(page).evaluate((el) => el === document.activeElement)).toBe(true);
      // Five threads: four under Recent and "Show all".
      await poll(() => pane(page).getByRole("region", { name: "Recent" }).getByRole("button").allTextContents()).toEqual([
        "Show all",
        "What did I miss today?",
        "Who is still waiting for a reply?",
        "How many calls did we miss this week?",
        "Add a contact from my last call",
      ]);
      await pane(page).getByRole("button", { name: "What did I miss today?" }).first().click();
      await page.locator("[data-ask-pane=thread]").waitFor();
      const answer = page.locator("[data-answer]").last();
      await answer.getByRole("button", { name: "Copy answer" }).waitFor();
      expect(await sentFrames("ask_send")).toMatchObject([{ thread_id: null, text: "What did I miss today?", time_zone: expect.any(String) }]);
      await poll(() => page.locator("[data-ask-header] h1").innerText()).toBe("What did I miss today?");
      // The table renders; only the https link is a link, opening a new tab without referrer.
      await answer.locator("table td", { hasText: "Bob Stone" }).waitFor();
      const links = await answer.locator("a").evaluateAll((as) => as.map((a) => [a.getAttribute("href"), a.getAttribute("target"), a.getAttribute("rel")]));
      expect(links).toEqual([["https://reports.example.test/today", "_blank", "noopener noreferrer"]]);
      await answer.getByText("run me").waitFor();
      await answer.getByText("Chart of calls").waitFor();
      expect(await answer.locator("img, script").count()).toBe(0);
      expect(await page.evaluate(() => [(window as any).__askScript, (window as any).__askImage])).toEqual([undefined, undefined]);
      expect(fetched.filter((u) => u.includes("127.0.0.1:9"))).toEqual([]);
      await answer.locator("[data-step-trail] button").click();
      await answer.getByText("Searched calls").last().waitFor();
      await shot(page, SHOTS, `thread-${mode}`);
      // Settled: the live copy gave way to the fetched thread, one answer shown.
      await poll(() => page.locator("[data-answer]").count()).toBe(1);
      await stand.closeContexts();
      await world.control("POST", "/__control/reset");
    }
  });

  it("Enter sends, Shift+Enter breaks the line; Stop ends a held answer with Stopped", async () => {
    const page = await openAsk();
    await world.control("POST", "/__control/ask/script", { hold: true, text: "First part of a long answer that keeps going and going." });
    await composer(page).fill("Line one");
    await composer(page).press("Shift+Enter");
    await composer(page).pressSequentially("line two");
    await composer(page).press("Enter");
    await page.locator("[data-ask-pane=thread]").waitFor();
    await poll(() => page.locator("[data-answer-text]").last().innerText()).toContain("First part");
    expect((await sentFrames("ask_send"))[0]).toMatchObject({ text: "Line one\nline two" });
    // While it runs Send is replaced by Stop and the field is disabled.
    await poll(() => pane(page).getByRole("button", { name: "Send" }).count()).toBe(0);
    await poll(() => composer(page).isDisabled()).toBe(true);
    await shot(page, SHOTS, "running-light");
    await pane(page).getByRole("button", { name: "Stop" }).click();
    await page.locator("[data-answer]").last().getByText("Stopped", { exact: true }).waitFor();
    expect(await sentFrames("ask_stop")).toHaveLength(1);
    await poll(() => composer(page).isEnabled()).toBe(true);
    await poll(() => pane(page).getByRole("button", { name: "Send" }).isDisabled()).toBe(true);
  });

  it("a change card applies; one settled elsewhere shows the service's reason, then its new status", async () => {
    const page = await openAsk();
    await pane(page).getByRole("button", { name: "Add a contact from my last call" }).first().click();
    const card = page.locator("[data-change-card]").last();
    await card.getByRole("button", { name: "Apply change" }).waitFor();
    await poll(() => card.locator("dt").allTextContents()).toEqual(["Full name", "Phone number"]);
    await poll(() => card.locator("[data-change-status]").innerText()).toBe("Nothing changes until you apply it.");
    await shot(page, SHOTS, "change-proposed-light");
    await card.getByRole("button", { name: "Apply change" }).click();
    await poll(() => card.locator("[data-change-status]").innerText()).toBe("Applied");

    // The seeded thread's proposal, applied on another page meanwhile.
    await pane(page).getByRole("button", { name: "History" }).click();
    await page.locator("[data-history-row=th_contact]").click();
    const seeded = page.locator("[data-change-card=ch_seed]");
    await seeded.getByRole("button", { name: "Discard" }).waitFor();
    await world.control("POST", "/__control/ask/change", { id: "ch_seed", status: "applied" });
    await seeded.getByRole("button", { name: "Discard" }).click();
    await page.getByText("This change was already applied.").waitFor();
    await poll(() => seeded.locator("[data-change-status]").innerText()).toBe("Applied");
  });

  it("a refused start keeps the text; a dropped socket fails the answer; ask_failed stays until the next question", async () => {
    const page = await openAsk();
    await world.control("POST", "/__control/ws/fault", { noAuthenticateReply: true });
    await world.control("POST", "/__control/ws/drop");
    await composer(page).fill("Who called?");
    await composer(page).press("Enter");
    await page.getByText("Ask can't reach Quillmere right now. Try again in a moment.").waitFor();
    expect(await composer(page).inputValue()).toBe("Who called?");
    expect(await sentFrames("ask_send")).toEqual([]);
    await world.control("POST", "/__control/ws/fault", { noAuthenticateReply: false });
    await world.control("POST", "/__control/ws/drop");

    // Held after its first text, then the socket drops.
    await world.control("POST", "/__control/ask/script", { hold: true });
    await reconnected();
    await composer(page).press("Enter");
    await page.locator("[data-ask-pane=thread]").waitFor();
    await poll(() => page.locator("[data-answer-text]").count()).toBeGreaterThan(0);
    await world.control("POST", "/__control/ws/drop");
    await page.getByText("Lost the connection while answering. Reopen this conversation in a moment to see the answer.").waitFor();

    // A failed answer keeps its text under the thread until the next question.
    await world.control("POST", "/__control/ask/script", { fail: "The assistant is busy right now." });
    await reconnected();
    await composer(page).fill("And yesterday?");
    await composer(page).press("Enter");
    await page.getByText("The assistant is busy right now.").waitFor();
    await shot(page, SHOTS, "failed-light");
    await composer(page).fill("Thanks");
    await composer(page).press("Enter");
    await poll(() => page.getByText("The assistant is busy right now.").count()).toBe(0);
  });
});

describe("history and threads", () => {
  it("groups by day, searches, opens a thread; one that can't load says so", async () => {
    const page = await openAsk();
    await pane(page).getByRole("button", { name: "History" }).click();
    await page.locator("[data-ask-history]").waitFor();
    await poll(() => page.locator("[data-ask-history] section h3").allTextContents()).toEqual(["Today", "Yesterday", "This week", "Earlier"]);
    await shot(page, SHOTS, "history-light");
    await page.getByRole("textbox", { name: "Search past questions" }).fill("WAITING");
    await poll(() => page.locator("[data-history-row]").count()).toBe(1);
    await page.getByRole("textbox", { name: "Search past questions" }).fill("zebra");
    await page.getByText("No questions match.").waitFor();
    await page.getByRole("textbox", { name: "Search past questions" }).fill("");
    await world.control("POST", "/__control/fail", { operation: "getAskThread", status: 404, message: "Thread not found" });
    await page.locator("[data-history-row=th_week]").click();
    await page.getByText("This conversation isn't available.").waitFor();
    await page.getByRole("button", { name: "Back to Ask" }).click();
    await page.locator("[data-ask-landing]").waitFor();
  });

  it("an answer reads as one Markdown document: numbered steps across blank lines, notes, references, long fences, headings", async () => {
    const page = await openAsk();
    const text = [
      "# Summary",
      "## Steps",
      "1. First step",
      "2. Second step\n\n   An indented paragraph under the second step.",
      "3. Third step",
      "See [the report][r] for details.[^calls]",
      "Then:",
      "7. Seventh\n8. Eighth",
      "````\ncode\n```\nstill code\n````",
      "[r]: https://reports.example.test/r",
      "[^calls]: Counted from the call log.",
    ].join("\n\n");
    await world.control("POST", "/__control/ask/script", { text });
    await composer(page).fill("Summarise");
    await composer(page).press("Enter");
    const answer = page.locator("[data-answer]").last();
    await answer.getByRole("button", { name: "Copy answer" }).waitFor();
    // Headings stay headings, two levels smaller.
    expect(await answer.locator("h1, h2, h3, h4, h5, h6").evaluateAll((hs) => hs.map((h) => [h.tagName, h.textContent]))).toEqual([
      ["H3", "Summary"],
      ["H4", "Steps"],
    ]);
    // One list of three, the indented paragraph inside its item; a second list keeps its start.
    const lists = await answer.locator("ol").evaluateAll((ols) =>
      ols.filter((ol) => !ol.closest("[data-footnotes]")).map((ol) => ({ start: ol.getAttribute("start"), items: [...ol.children].map((li) => (li as HTMLElement).innerText.replace(/\s+/g, " ").trim()) })),
    );
    expect(lists).toEqual([
      { start: null, items: ["First step", "Second step An indented paragraph under the second step.", "Third step"] },
      { start: "7", items: ["Seventh", "Eighth"] },
    ]);
    expect(await answer.locator("li p", { hasText: "An indented paragraph" }).count()).toBe(1);
    // A reference link, a footnote with its note, a fence closed only by one as long.
    expect(await answer.getByRole("link", { name: "the report" }).getAttribute("href")).toBe("https://reports.example.test/r");
    await answer.getByRole("link", { name: "Footnote 1" }).waitFor();
    await answer.getByRole("region", { name: "Footnotes" }).getByText("Counted from the call log.").waitFor();
    expect(await answer.locator("pre").allInnerTexts()).toEqual(["code\n```\nstill code"]);
    expect(await answer.innerText()).not.toContain("[r]");
    await shot(page, SHOTS, "document-light");
  });

  it("narrow: the header keeps the sidebar button", async () => {
    const page = await openAsk({ width: 600 });
    await page.locator("[data-ask-header] [data-drawer-toggle]").waitFor();
    await shot(page, SHOTS, "narrow-light");
  });

  it("a member sees no Ask", async () => {
    await world.control("POST", "/__control/callwin/member", { member: true });
    const opened = await stand.open();
    await opened.page.locator("[data-home]").waitFor();
    await opened.page.getByRole("button", { name: "Contacts", exact: true }).waitFor();
    expect(await opened.page.getByRole("button", { name: "Ask", exact: true }).count()).toBe(0);
  });
});
