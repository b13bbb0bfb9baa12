// Read receipts of an open WhatsApp thread in the real program: a customer's
// message that arrives while the main window is hidden in the tray is not
// reported as read; bringing the window back and giving it the focus reports
// it, once.
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import {
  clickAt,
  controlApi,
  findWindows,
  isMapped,
  launchProgram,
  makeActive,
  pressKey,
  screenshot,
  signedInHome,
  startStandIn,
  steadyPicture,
  waitFor,
  windowInfo,
  type ControlApi,
  type PrivateHome,
  type RunningProgram,
  type StandIn,
} from "./harness";

const CONVERSATION = "conv_wa_open";
// Points of the expanded home (1280 × 832): the sender's inbox in the
// sidebar (below the nine phone lines), then the chat's row in its list (the
// fifth, by the seeded times).
const SENDER_AT = { x: 120, y: 572 };
const ROW_AT = { x: 600, y: 472 };

let service: StandIn;
let control: ControlApi;
let home: PrivateHome;
let program: RunningProgram;
let main: number;

beforeAll(async () => {
  service = await startStandIn();
  control = controlApi(service.url);
  ({ home } = await signedInHome(control));
  program = launchProgram(home);
  main = await waitFor(async () => {
    for (const id of await findWindows("Quillmere")) {
      const info = await windowInfo(id);
      if (info?.mapped && info.width === 1280) return id;
    }
    return null;
  }, "the expanded main window on screen");
});

afterAll(async () => {
  await program?.kill();
  await service?.stop();
  home?.remove();
});

/** Read reports the service received for the chat. */
async function reads(): Promise<number> {
  const answer = await fetch(`${service.url}/__control/whatsapp`);
  const { reads: all } = (await answer.json()) as { reads: Array<{ conversation_id: string }> };
  return all.filter((r) => r.conversation_id === CONVERSATION).length;
}

/** History-sync frames the pages acknowledged (stored and applied). */
async function acknowledged(): Promise<string[]> {
  return (await control.socketFrames()).flatMap(({ frame }) => (frame.type === "history_sync_ack" && typeof frame.cursor === "string" ? [frame.cursor] : []));
}

// A picture with more than one colour: the page has drawn its content.
const drawn = (pixels: Buffer) => {
  for (let at = 3; at < pixels.length; at += 3) if (pixels.compare(pixels, 0, 3, at, at + 3) !== 0) return true;
  return false;
};

/** Stays at `expected` reports for a while: nothing more goes out. */
async function expectReadsToStay(expected: number) {
  const until = Date.now() + 3_000;
  while (Date.now() < until) {
    expect(await reads()).toBe(expected);
    await new Promise((resolve) => setTimeout(resolve, 250));
  }
}

describe("WhatsApp read receipts in the desktop program", () => {
  it("reports the open chat's newest message while the window has the focus", async () => {
    await makeActive(main);
    // The first sync is in once the pages acknowledge a frame.
    await waitFor(async () => (await acknowledged()).length > 0, "the first sync", { timeoutMs: 60_000 });
    // The home may still be laying itself out on a busy machine (a banner
    // arriving moves the list): the clicks are repeated until the chat is open.
    await waitFor(
      async () => {
        await clickAt(main, SENDER_AT.x, SENDER_AT.y);
        await new Promise((resolve) => setTimeout(resolve, 300));
        await clickAt(main, ROW_AT.x, ROW_AT.y);
        return waitFor(async () => (await reads()) === 1, "the read report", { timeoutMs: 3_000 }).catch(() => false);
      },
      "the read report of the chat's newest message",
      { timeoutMs: 60_000, intervalMs: 500 },
    ).catch(async (error) => {
      await screenshot(main, "whatsapp-thread-not-open");
      throw error;
    });
    await steadyPicture(main, drawn).catch(() => undefined);
    await screenshot(main, "whatsapp-thread-open");
  });

  it("reports nothing for a message that arrives while the window is hidden, and one report once it is back and focused", async () => {
    await makeActive(main);
    // Closing the window hides it in the tray; the pages keep running.
    await pressKey("alt+F4");
    await waitFor(async () => !(await isMapped(main)), "the main window hidden");
    expect(program.running()).toBe(true);

    const before = new Set(await acknowledged());
    const answer = await fetch(`${service.url}/__control/inbound`, {
      method: "POST",
      headers: { "Content-Type": "application/json" },
      body: JSON.stringify({ kind: "whatsapp", conversation_id: CONVERSATION, body: "Has it shipped yet?" }),
    });
    expect(answer.status).toBe(200);
    // The pages have the message once they acknowledge its frame.
    await waitFor(async () => (await acknowledged()).some((cursor) => !before.has(cursor)), "the pages to take the message", { timeoutMs: 20_000 });
    await expectReadsToStay(1);

    // A second start of the program brings the running one's window back.
    const second = launchProgram(home);
    await second.waitExit();
    await waitFor(() => isMapped(main), "the main window shown again");
    await makeActive(main);
    await waitFor(async () => (await reads()) === 2, "the read report once the window is back", { timeoutMs: 20_000 });
    await expectReadsToStay(2);
    // For the picture only: a busy machine may keep the page repainting.
    await steadyPicture(main, drawn).catch(() => undefined);
    await screenshot(main, "whatsapp-thread-back");
  });
});

