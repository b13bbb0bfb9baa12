// A top-up in the real program: "Continue to checkout" hands the stand-in's
// payment page to the system browser (a stand-in `xdg-open` on PATH writes
// down its one argument) while the main window stays on Billing & plans with
// the dialog closed; paying there pushes the balance row, and the amount on
// the page changes without a reload.
import { chmodSync, existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import {
  clickAt,
  controlApi,
  findWindows,
  lastConnection,
  launchProgram,
  makeActive,
  pagesConnection,
  screenshot,
  signedInHome,
  startStandIn,
  steadyPicture,
  waitFor,
  windowInfo,
  x11Tool,
  type ControlApi,
  type PrivateHome,
  type RunningProgram,
  type StandIn,
} from "./harness";

// Points of the expanded home (1280 × 832): the sidebar's "Settings", then in
// the settings dialog the "Billing & plans" tab, the balance section's "Add balance", the top-up
// dialog's "Continue to checkout", and the line with the amount available.
const WIDTH = 1280;
const SETTINGS = { x: 68, y: 755 };
const BILLING_TAB = { x: 221, y: 715 };
const ADD_BALANCE = { x: 1067, y: 310 };
const CONTINUE = { x: 758, y: 342 };
const AVAILABLE = { x: 447, y: 318, width: 420, height: 26 };
const AWAY = { x: 1270, y: 820 };
// The settings dialog's tabs and the page's sections left of their buttons
// (the focus returns to "Add balance" when its dialog closes): where the
// top-up dialog and its toast would show.
const PAGE = { x: 80, y: 43, width: 920, height: 740 };
// The tab list's overlay scrollbar, which shows and fades on its own timer.
const TABS_SCROLLBAR = { x: 350, width: 14 };
// Where the page behind the settings dialog draws its scrollbar.
const BEHIND_SCROLLBAR = { x: 1195, width: 16 };

let service: StandIn;
let control: ControlApi;
let home: PrivateHome;
let program: RunningProgram;
let main: number;
let stubFolder: string;
// The sign-in run that made the home had a socket of its own: this run's
// pages' socket is one opened after it.
let connectionBefore: number;
const opened = () => join(stubFolder, "opened.txt");

// Each try of the case starts its own stand-in and program: a retry begins on
// the home with no payment session, not in the dialog a failed try left open.
beforeEach(async () => {
  service = await startStandIn();
  control = controlApi(service.url);
  ({ home } = await signedInHome(control));
  stubFolder = mkdtempSync(join(tmpdir(), "qm-xdg-open-"));
  const stub = join(stubFolder, "xdg-open");
  writeFileSync(stub, `#!/bin/sh\nprintf '%s\\n' "$1" >> '${opened()}'\n`);
  chmodSync(stub, 0o755);
  const env = home.env();
  connectionBefore = lastConnection(await control.socketFrames());
  program = launchProgram({ ...home, env: () => ({ ...env, PATH: `${stubFolder}:${env.PATH ?? ""}` }) });
  main = await waitFor(async () => {
    for (const id of await findWindows("Quillmere")) {
      const info = await windowInfo(id);
      if (info?.mapped && info.width === WIDTH) return id;
    }
    return null;
  }, "the expanded main window on screen");
});

afterEach(async () => {
  await program?.kill();
  await service?.stop();
  home?.remove();
  if (stubFolder) rmSync(stubFolder, { recursive: true, force: true });
});

/**
 * Every request the pages made has its answer, and none came for a while:
 * what the page draws next is what it has read. A read answered after the
 * picture taken as "before" would redraw the page after it.
 */
async function readsAnswered(): Promise<void> {
  let seen = -1;
  await waitFor(
    async () => {
      const all = (await control.requests()) as Array<{ status: number | null }>;
      const quiet = all.length === seen && all.every((r) => r.status !== null);
      seen = all.length;
      return quiet || null;
    },
    "the pages' reads to be answered",
    { timeoutMs: 90_000, intervalMs: 1_500 },
  );
}

const requestsOf = async (path: string) => (await control.requests()).filter((r) => (r as { path?: string }).path === path).length;
const billing = async () => (await fetch(`${service.url}/__control/billing`)).json();
const pointerAway = () => x11Tool("xdotool", ["mousemove", "--window", String(main), String(AWAY.x), String(AWAY.y)]);

/**
 * A picture that `ready` accepts and that is still the same a moment later:
 * under the virtual display the view's paint can trail what the page shows.
 */
async function settledPicture(ready: (pixels: Buffer) => boolean = () => true, timeoutMs = 60_000): Promise<Buffer> {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const first = await steadyPicture(main, ready);
    await new Promise((resolve) => setTimeout(resolve, 700));
    const second = await steadyPicture(main, ready);
    if (!windowDiffers(first, second)) return second;
    // A page that never holds still fails here, with its picture, rather
    // than at the case's own limit with no word of the step.
    if (Date.now() > deadline) {
      await screenshot(main, "billing-never-settled");
      throw new Error(`the window's picture did not hold still for 700 ms within ${timeoutMs} ms`);
    }
  }
}

/** Whether the rectangle holds more than one colour (text or a bar has painted there). */
function hasInk(p: Buffer, r: { x: number; y: number; width: number; height: number }): boolean {
  const first = p.subarray((r.y * WIDTH + r.x) * 3, (r.y * WIDTH + r.x) * 3 + 3);
  for (let y = r.y; y < r.y + r.height; y += 1) {
    for (let x = r.x; x < r.x + r.width; x += 1) {
      const at = (y * WIDTH + x) * 3;
      if (!p.subarray(at, at + 3).equals(first)) return true;
    }
  }
  return false;
}

/** Whether the point shows the accent blue of a primary button. */
function isAccent(p: Buffer, point: { x: number; y: number }): boolean {
  const at = (point.y * WIDTH + point.x) * 3;
  return p.length >= at + 3 && p[at + 2]! > 170 && p[at + 2]! - p[at]! > 60;
}

/** Whether two pictures of the window differ inside the rectangle. */
function differsIn(a: Buffer, b: Buffer, r: { x: number; y: number; width: number; height: number }): boolean {
  for (let y = r.y; y < r.y + r.height; y += 1) {
    const from = (y * WIDTH + r.x) * 3;
    if (!a.subarray(from, from + r.width * 3).equals(b.subarray(from, from + r.width * 3))) return true;
  }
  return false;
}

/** The smallest rectangle holding every pixel where two pictures differ inside `r`, as text. */
function whereDiffers(a: Buffer, b: Buffer, r: { x: number; y: number; width: number; height: number }): string {
  let [left, top, right, bottom] = [Infinity, Infinity, -1, -1];
  for (let y = r.y; y < r.y + r.height; y += 1) {
    for (let x = r.x; x < r.x + r.width; x += 1) {
      const at = (y * WIDTH + x) * 3;
      if (a.subarray(at, at + 3).equals(b.subarray(at, at + 3))) continue;
      [left, top, right, bottom] = [Math.min(left, x), Math.min(top, y), Math.max(right, x), Math.max(bottom, y)];
    }
  }
  return right < 0 ? "nowhere" : `x ${left}–${right}, y ${top}–${bottom}`;
}

/** A rectangle of the page as its parts either side of the tab list's scrollbar. */
function pageParts(r: { x: number; y: number; width: number; height: number } = PAGE) {
  const end = TABS_SCROLLBAR.x + TABS_SCROLLBAR.width;
  return [
    { ...r, width: TABS_SCROLLBAR.x - r.x },
    { ...r, x: end, width: r.x + r.width - end },
  ];
}

/**
 * Whether two pictures of the window differ, leaving out the scrollbar of
 * the page behind the settings, which fades in and out on its own.
 */
function windowDiffers(a: Buffer, b: Buffer): boolean {
  const height = a.length / 3 / WIDTH;
  if (a.length !== b.length) return true;
  const end = BEHIND_SCROLLBAR.x + BEHIND_SCROLLBAR.width;
  return differsIn(a, b, { x: 0, y: 0, width: BEHIND_SCROLLBAR.x, height }) || differsIn(a, b, { x: end, y: 0, width: WIDTH - end, height });
}

/** The same for the page, leaving out the tab list's scrollbar. */
function pageDiffers(a: Buffer, b: Buffer, r: { x: number; y: number; width: number; height: number } = PAGE): boolean {
  return pageParts(r).some((part) => differsIn(a, b, part));
}

describe("a top-up from the desktop shell", () => {
  it("opens the payment page in the system browser, and the paid amount reaches the page live", async () => {
    await makeActive(main);
    // This run's pages have signed in and asked for the history.
    await waitFor(async () => pagesConnection(await control.socketFrames(), connectionBefore), "the pages' socket");
    // The home has painted: more than the page's background.
    const homePicture = await steadyPicture(main, (p) => p.subarray(0, 3 * WIDTH * 832).some((b, i) => b !== p[i % 3]));
    await clickAt(main, SETTINGS.x, SETTINGS.y);
    const settingsPicture = await settledPicture((p) => differsIn(p, homePicture, { x: 0, y: 0, width: WIDTH, height: 832 }));
    await screenshot(main, "billing-settings-open");
    await clickAt(main, BILLING_TAB.x, BILLING_TAB.y);
    await waitFor(async () => (await requestsOf("/teams/billing/overview")) > 0 && (await requestsOf("/teams/balance")) > 0, "Billing & plans to read the overview and the balance");
    await readsAnswered();
    await pointerAway();
    // The balance line has painted where the first tab showed nothing.
    const before = await settledPicture((p) => differsIn(p, settingsPicture, AVAILABLE) && hasInk(p, AVAILABLE));
    await screenshot(main, "billing-before");
    const reloads = await requestsOf("/runtime-config/public");
    const balanceReads = await requestsOf("/teams/balance");

    await clickAt(main, ADD_BALANCE.x, ADD_BALANCE.y);
    // The dialog's primary button has painted where the page had none.
    await settledPicture((p) => isAccent(p, CONTINUE)).catch(async (e) => {
      await screenshot(main, "billing-no-dialog");
      throw e;
    });
    await screenshot(main, "billing-top-up-dialog");
    await clickAt(main, CONTINUE.x, CONTINUE.y);

    const address = await waitFor(() => (existsSync(opened()) ? readFileSync(opened(), "utf8").trim() || null : null), "the system browser to be asked");
    expect(address.split("\n")).toHaveLength(1);
    expect(address).toMatch(new RegExp(`^${service.url.replace(/[.]/g, "\\.")}/__billing/pay\\?session=cs_\\w+$`));
    // The shell's pages have no http origin: the provider returns to the stand-in's return page.
    const { sessions } = await billing();
    expect(sessions).toEqual([expect.objectContaining({ kind: "topup", amount: 25, returnTo: `${service.url}/__billing/app-return.html` })]);

    // The dialog has closed and the toast has gone: the window shows Billing & plans as before.
    await pointerAway();
    let last = before;
    await waitFor(
      async () => {
        last = await settledPicture();
        return !pageDiffers(last, before) || null;
      },
      "Billing & plans again, without the dialog",
      { timeoutMs: 90_000 },
    ).catch(async (e) => {
      await screenshot(main, "billing-not-back");
      throw new Error(`${(e as Error).message}; the page differs from before the dialog at ${pageParts()
        .map((part) => whereDiffers(last, before, part))
        .join(" and ")}`);
    });

    // Paying in the system browser: the stand-in pushes the balance row.
    const session = new URL(address).searchParams.get("session");
    const paid = await fetch(`${service.url}/__billing/pay/done?session=${session}`, { redirect: "manual" });
    expect(paid.status).toBe(303);
    const after = await settledPicture((p) => differsIn(p, before, AVAILABLE));
    await screenshot(main, "billing-after-top-up");
    expect(pageDiffers(after, before, { ...PAGE, height: AVAILABLE.y - 40 - PAGE.y })).toBe(false);
    expect(await requestsOf("/runtime-config/public")).toBe(reloads);
    expect(await requestsOf("/teams/balance")).toBe(balanceReads);
  });
});
