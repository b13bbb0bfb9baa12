import { resolve } from "node:path";
import { pathToFileURL } from "node:url";
import type { Browser, Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { launchChromium } from "../ui-kit/browser";
import { type Answer, commandCalls, calls, emit, installStandInBridge, setAnswer, settle } from "./standInBridge";

const pageUrl = pathToFileURL(resolve(__dirname, "../../../public/incoming-call.html")).href;

type Ring = { ring_id: string; caller_name: string; caller_number: string; external_url: string };
const ring = (id: string, name = `Caller ${id}`, number = `+1 555 ${id}`): Ring => ({
  ring_id: id,
  caller_name: name,
  caller_number: number,
  external_url: `https://node.example/${id}`,
});

let browser: Browser;

beforeAll(async () => {
  browser = await launchChromium();
});

afterAll(async () => {
  await browser?.close();
});

type Opened = { page: Page; requests: string[]; warnings: string[] };

// The toast page with the stand-in bridge; `current` is the answer of
// current_ring. Only the page file itself may be loaded.
async function openToast(current: Answer, answers: Record<string, Answer> = {}): Promise<Opened> {
  const page = await browser.newPage({ viewport: { width: 340, height: 132 } });
  const requests: string[] = [];
  const warnings: string[] = [];
  page.on("request", (r) => requests.push(r.url()));
  page.on("console", (m) => {
    if (m.type() === "warning") warnings.push(m.text());
  });
  await page.route(/^(?!file:)/, (route) => route.abort());
  await installStandInBridge(page, { current_ring: current, ...answers });
  await page.goto(pageUrl);
  await page.waitForFunction(() => window.__standIn.calls.some((c) => c.cmd === "plugin:event|listen"));
  return { page, requests, warnings };
}

async function lines(page: Page): Promise<[string, string]> {
  return [await page.locator("#name").innerText(), await page.locator("#number").textContent() ?? ""];
}

// Lets the page's promise callbacks run.
const settled = (page: Page) => page.evaluate(() => new Promise((r) => setTimeout(r, 0)));

describe("toast page", () => {
  it("asks for the current ring, then listens, and loads nothing else", async () => {
    const { page, requests } = await openToast({ value: null });
    expect((await calls(page)).map((c) => c.cmd)).toEqual(["current_ring", "plugin:event|listen"]);
    expect((await calls(page))[1]?.args).toMatchObject({ event: "ring:incoming" });
    expect(requests).toEqual([pageUrl]);
    expect(await page.title()).toBe("Incoming call");
    expect(await page.getAttribute("html", "lang")).toBe("en");
    // No ring: the dash stays and the buttons take no press.
    expect(await lines(page)).toEqual(["—", ""]);
    await expect.poll(() => page.getByRole("button", { name: "Accept" }).isDisabled()).toBe(true);
    await expect.poll(() => page.getByRole("button", { name: "Decline" }).isDisabled()).toBe(true);
    await page.getByRole("button", { name: "Accept" }).click({ force: true });
    await page.getByRole("button", { name: "Decline" }).click({ force: true });
    expect(await commandCalls(page)).toEqual([{ cmd: "current_ring", args: {} }]);
    await page.close();
  });

  it.each([
    ["a name and a different number", ring("a", "Ada Lovell", "+44 20 7946 0000"), ["Ada Lovell", "+44 20 7946 0000"]],
    ["a name equal to the number", ring("b", "+1 555 0100", "+1 555 0100"), ["+1 555 0100", ""]],
    ["no name", ring("c", "", "+1 555 0101"), ["+1 555 0101", ""]],
    ["a name and no number", ring("d", "Grace Holloway", ""), ["Grace Holloway", ""]],
    ["neither", ring("e", "", ""), ["Unknown", ""]],
  ])("shows %s", async (_, shown, expected) => {
    for (const via of ["current_ring", "ring:incoming"]) {
      const { page } = await openToast({ value: via === "current_ring" ? shown : null });
      if (via === "ring:incoming") await emit(page, "ring:incoming", shown);
      await settled(page);
      expect(await lines(page), via).toEqual(expected);
      await page.close();
    }
  });

  it("draws its card as the toast window expects", async () => {
    const { page } = await openToast({ value: ring("r1") });
    const style = await page.evaluate(() => {
      const card = getComputedStyle(document.querySelector(".card")!);
      const accept = getComputedStyle(document.getElementById("accept")!);
      const decline = getComputedStyle(document.getElementById("decline")!);
      return {
        page: getComputedStyle(document.body).backgroundColor,
        card: [card.backgroundColor, card.borderTopLeftRadius, card.paddingTop, card.height],
        accept: [accept.backgroundColor, accept.color, accept.height],
        decline: [decline.backgroundColor, decline.color],
        select: getComputedStyle(document.body).userSelect,
      };
    });
    expect(style.page).toBe("rgba(0, 0, 0, 0)");
    expect(style.card).toEqual(["rgb(28, 28, 30)", "14px", "16px", "132px"]);
    expect(style.accept).toEqual(["rgb(50, 215, 75)", "rgb(6, 50, 15)", "34px"]);
    expect(style.decline).toEqual(["rgb(255, 69, 58)", "rgb(255, 255, 255)"]);
    expect(style.select).toBe("none");
    // Everything fits the 340 × 132 window; a long name is cut, not wrapped.
    await emit(page, "ring:incoming", ring("r2", "A caller whose name is far too long for one line of the toast"));
    const fits = await page.evaluate(() => {
      const name = document.getElementById("name")!;
      const buttons = document.querySelector(".actions")!.getBoundingClientRect();
      return { bottom: buttons.bottom, nameHeight: name.getBoundingClientRect().height, cut: name.scrollWidth > name.clientWidth };
    });
    expect(fits.bottom).toBeLessThanOrEqual(132 - 16);
    expect(fits.nameHeight).toBeLessThanOrEqual(20);
    expect(fits.cut).toBe(true);
    await page.close();
  });

  it("sends one accept_ring for a double click, and nothing more after success", async () => {
    const { page } = await openToast({ value: ring("r1") });
    await page.getByRole("button", { name: "Accept" }).dblclick();
    await settled(page);
    await page.getByRole("button", { name: "Decline" }).click({ force: true });
    await settled(page);
    expect(await commandCalls(page)).toEqual([
      { cmd: "current_ring", args: {} },
      { cmd: "accept_ring", args: { ringId: "r1" } },
    ]);
    await page.close();
  });

  it("keeps the ring shown when reject_ring fails, so Decline works again", async () => {
    const { page, warnings } = await openToast({ value: ring("r1") }, { reject_ring: { error: "refused by the shell" } });
    await page.getByRole("button", { name: "Decline" }).click();
    await settled(page);
    expect(warnings).toEqual(["reject_ring failed refused by the shell"]);
    expect(await lines(page)).toEqual(["Caller r1", "+1 555 r1"]);

    await setAnswer(page, "reject_ring", { value: null });
    await page.getByRole("button", { name: "Decline" }).click();
    await settled(page);
    expect((await commandCalls(page)).slice(1)).toEqual([
      { cmd: "reject_ring", args: { ringId: "r1" } },
      { cmd: "reject_ring", args: { ringId: "r1" } },
    ]);
    await page.close();
  });

  it("replaces the shown ring with another ring:incoming; the next click names the new ring", async () => {
    const { page } = await openToast({ value: ring("r1") });
    await emit(page, "ring:incoming", ring("r2", "Linus", "+46 8 000"));
    expect(await lines(page)).toEqual(["Linus", "+46 8 000"]);
    await page.getByRole("button", { name: "Accept" }).click();
    await settled(page);
    expect((await commandCalls(page)).slice(1)).toEqual([{ cmd: "accept_ring", args: { ringId: "r2" } }]);
    await page.close();
  });

  it("a ring that arrived while a failing call was under way stays the one shown", async () => {
    const { page } = await openToast({ value: ring("r1") }, { accept_ring: "pending" });
    await page.getByRole("button", { name: "Accept" }).click();
    await emit(page, "ring:incoming", ring("r2"));
    await settle(page, 0, { error: "refused" });
    await settled(page);
    expect(await lines(page)).toEqual(["Caller r2", "+1 555 r2"]);
    await page.getByRole("button", { name: "Decline" }).click();
    await settled(page);
    expect((await commandCalls(page)).slice(1)).toEqual([
      { cmd: "accept_ring", args: { ringId: "r1" } },
      { cmd: "reject_ring", args: { ringId: "r2" } },
    ]);
    await page.close();
  });

  // The shell shows the window for a next ring as it sends it: until that
  // ring is in hand the toast must not show the caller it has just answered,
  // nor take a press that would act on nothing.
  it.each(["accept_ring", "reject_ring"])("after %s the toast shows no caller and takes no press until the next ring", async (command) => {
    const { page } = await openToast({ value: ring("r1", "Ada Lovell", "+44 20 7946 0000") });
    const buttons = () => Promise.all(["Decline", "Accept"].map((name) => page.getByRole("button", { name }).isDisabled()));
    expect(await buttons()).toEqual([false, false]);
    await page.getByRole("button", { name: command === "accept_ring" ? "Accept" : "Decline" }).click();
    await settled(page);
    expect(await lines(page)).toEqual(["—", ""]);
    expect(await buttons()).toEqual([true, true]);
    await emit(page, "ring:incoming", ring("r2", "Linus", "+46 8 000"));
    expect(await lines(page)).toEqual(["Linus", "+46 8 000"]);
    expect(await buttons()).toEqual([false, false]);
    await page.getByRole("button", { name: "Accept" }).click();
    await settled(page);
    expect((await commandCalls(page)).slice(1)).toEqual([
      { cmd: command, args: { ringId: "r1" } },
      { cmd: "accept_ring", args: { ringId: "r2" } },
    ]);
    await page.close();
  });

  it("a next ring sent before the answer's reply stays shown", async () => {
    const { page } = await openToast({ value: ring("r1") }, { accept_ring: "pending" });
    await page.getByRole("button", { name: "Accept" }).click();
    await emit(page, "ring:incoming", ring("r2"));
    await settle(page, 0, { value: null });
    await settled(page);
    expect(await lines(page)).toEqual(["Caller r2", "+1 555 r2"]);
    expect(await page.getByRole("button", { name: "Accept" }).isDisabled()).toBe(false);
    await page.close();
  });

  it("an event heard before the current_ring answer is not overwritten by it", async () => {
    const { page } = await openToast("pending");
    await emit(page, "ring:incoming", ring("r2"));
    await settle(page, 0, { value: null });
    await settled(page);
    await page.getByRole("button", { name: "Accept" }).click();
    await settled(page);
    expect((await commandCalls(page)).slice(1)).toEqual([{ cmd: "accept_ring", args: { ringId: "r2" } }]);
    await page.close();
  });
});
