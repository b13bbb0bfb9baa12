// Conversation threads in Chromium against the stand-in: opening at the
// bottom (or centred on an entry, tinted), a message pushed live, WhatsApp
// ticks moving, a recording playing and seeking, teammate reactions held and
// refused, and screenshots of every bubble kind, light and dark.
import { resolve } from "node:path";
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { shot } from "../support/standIn";
import { useStandInWorld } from "../support/world";

const SCREENSHOTS = resolve("out/e2e-threads");
const stand = useStandInWorld({ clear: ["/__control/rules"] });
const { world } = stand;

async function openThread(query: string, options: { dark?: boolean; width?: number; height?: number } = {}): Promise<Page> {
  const opened = await stand.open({ ...options, path: `/?${query}` });
  const page = opened.page;
  page.on("pageerror", (error) => console.log("page error:", error.message));
  try {
    await page.waitForSelector("[data-thread-list][data-placed]", { timeout: 30_000 });
  } catch (error) {
    await shot(page, SCREENSHOTS, `failed-open-${query.replace(/[^a-z0-9]+/gi, "-")}`);
    console.log(await page.evaluate(() => { const l = document.querySelector("[data-thread-list]"); return l ? [l.scrollTop, l.scrollHeight, l.clientHeight, [...l.querySelectorAll("[data-item]")].map((e) => e.getAttribute("data-item")).join(",")].join(" | ") : "no list"; }));
    throw error;
  }
  return page;
}

/** How far the list is from its end, in pixels. */
const distanceFromBottom = (page: Page) =>
  page.$eval("[data-thread-list]", (el) => el.scrollHeight - el.scrollTop - el.clientHeight);

function liveFrame(changes: unknown[]) {
  return { message: { type: "history_sync_frame", cursor: `e2e-${Date.now()}`, done: true, has_more: false, reset: false, changes } };
}

describe("phone thread", () => {
  it("opens at the bottom with \"New\" before the first unseen incoming text, and a pushed text appears there", async () => {
    const seen = new Date(Date.now() - 120 * 60_000).toISOString();
    const page = await openThread(`thread=conv_ada&seen=${encodeURIComponent(seen)}`, { height: 700 });
    expect(await distanceFromBottom(page)).toBeLessThanOrEqual(40);
    expect(await page.locator("[data-new-divider]").count()).toBe(1);
    await page.evaluate(() => document.querySelector("[data-thread-list]")!.scrollTo({ top: 0 }));
    await page.waitForTimeout(100);
    await page.evaluate(() => {
      const list = document.querySelector("[data-thread-list]")!;
      list.scrollTo({ top: list.scrollHeight });
    });
    const next = page.locator("[data-item]").filter({ has: page.locator("[data-new-divider]") }).locator("xpath=following-sibling::*[1]");
    expect(await next.locator("[data-entry]").getAttribute("data-server-id")).toBe("sms_thread_4");

    const at = new Date().toISOString();
    await world.control(
      "POST",
      "/__control/ws/push",
      liveFrame([
        {
          entity: "sms_message",
          change_type: "upsert",
          entity_id: "sms_thread_live",
          payload: { id: "sms_thread_live", phone_number_id: "pn_demo", sender: "contact", direction: "inbound", from_e164: "+15550100201", to_e164: "+15550100100", body: "On my way now!", status: "received", media: [], created_at: at, updated_at: at },
        },
      ]),
    );
    await page.getByText("On my way now!").waitFor();
    await page.waitForTimeout(200);
    expect(await distanceFromBottom(page)).toBeLessThanOrEqual(40);
  });

  it("opens centred on a target entry, tinted", async () => {
    const opened = await stand.open({ height: 600, path: "/?thread=conv_ada&entry=call_thread_missed" });
    const page = opened.page;
    // The tint lasts a moment: watch for it from the start instead of after the list is placed.
    await page.waitForSelector('[data-entry][data-server-id="call_thread_missed"][data-tinted]', { state: "attached", timeout: 30_000 });
    await page.waitForSelector("[data-thread-list][data-placed]", { timeout: 30_000 });
    const row = page.locator('[data-entry][data-server-id="call_thread_missed"]');
    const [list, box] = await Promise.all([page.locator("[data-thread-list]").boundingBox(), row.boundingBox()]);
    const middle = list!.y + list!.height / 2;
    expect(Math.abs(box!.y + box!.height / 2 - middle)).toBeLessThan(60);
  });

  it("links only secure addresses, opened in a new tab without opener or referrer", async () => {
    const page = await openThread("thread=conv_ada&entry=sms_thread_2");
    const link = page.getByRole("link", { name: "www.quillmere-studio.com/hours" });
    expect(await link.getAttribute("href")).toBe("https://www.quillmere-studio.com/hours");
    expect(await link.getAttribute("target")).toBe("_blank");
    expect(await link.getAttribute("rel")).toBe("noopener noreferrer");
    await page.locator("[data-thread-list]").evaluate((el) => el.scrollTo({ top: el.scrollHeight }));
    await page.getByText("http://old-parking.com says no.", { exact: false }).waitFor();
    expect(await page.getByRole("link", { name: /old-parking/ }).count()).toBe(0);
    expect(await page.getByText("http://old-parking.com says no.", { exact: false }).count()).toBe(1);
  });

  it("plays a recording, seeks it, and one clip plays at a time", async () => {
    const page = await openThread("thread=conv_ada", { height: 900 });
    const recorded = page.locator('[data-entry][data-server-id="call_thread_recorded"]');
    await recorded.scrollIntoViewIfNeeded();
    await recorded.getByRole("button", { name: "Play", exact: true }).click();
    await recorded.getByRole("button", { name: "Pause", exact: true }).waitFor();
    await page.waitForFunction(() => {
      const wave = document.querySelector('[data-server-id="call_thread_recorded"] [role=slider]');
      return wave !== null && Number(wave.getAttribute("aria-valuenow")) >= 1;
    }, undefined, { timeout: 10_000 });
    const wave = recorded.getByRole("slider");
    const box = (await wave.boundingBox())!;
    await page.mouse.click(box.x + box.width * 0.02, box.y + box.height / 2);
    expect(Number(await wave.getAttribute("aria-valuenow"))).toBeLessThanOrEqual(1);

    const voicemail = page.locator('[data-entry][data-server-id="call_thread_voicemail"]');
    await voicemail.scrollIntoViewIfNeeded();
    await voicemail.getByRole("button", { name: "Play", exact: true }).click();
    await voicemail.getByRole("button", { name: "Pause", exact: true }).waitFor();
    await recorded.getByRole("button", { name: "Play", exact: true }).waitFor();
    await recorded.getByRole("button", { name: "Playback speed" }).click();
    expect(await recorded.getByRole("button", { name: "Playback speed" }).textContent()).toBe("1.5x");
  });
});

describe("WhatsApp thread", () => {
  it("moves the ticks of a message as its status changes", async () => {
    const page = await openThread("thread=conv_thread_wa");
    const sent = page.locator('[data-entry][data-server-id="wm_thread_sent"]');
    await sent.locator("[data-ticks=sent]").waitFor();
    for (const status of ["delivered", "read"]) {
      await world.control("POST", "/__control/status", { entity: "whatsapp_message", id: "wm_thread_sent", status });
      await sent.locator(`[data-ticks=${status}]`).waitFor();
    }
    await world.control("POST", "/__control/status", { entity: "whatsapp_message", id: "wm_thread_sent", status: "failed", error: { title: "Number not on WhatsApp" } });
    await sent.getByText("Not delivered — Number not on WhatsApp").waitFor();
  });

  it("folds reactions into their messages and shows every block", async () => {
    const page = await openThread("thread=conv_thread_wa", { height: 900 });
    const list = page.locator("[data-thread-list]");
    const seen = new Set<string>();
    // Rows are drawn only near the view: walk the list from the top.
    for (let top = 0; top < 20_000; top += 300) {
      await list.evaluate((el, y) => el.scrollTo({ top: y }), top);
      await page.waitForTimeout(60);
      for (const type of await page.locator("[data-wa-type]").evaluateAll((els) => els.map((el) => el.getAttribute("data-wa-type")!))) seen.add(type);
      if (await list.evaluate((el) => el.scrollTop + el.clientHeight >= el.scrollHeight - 1)) break;
    }
    expect([...seen].sort()).toEqual(["audio", "button", "contacts", "document", "image", "interactive", "location", "order", "sticker", "template", "text", "unsupported", "video"]);
    expect(seen.has("reaction")).toBe(false);
  });
});

describe("teammate chat", () => {
  it("shows a held reaction at once and reverts a refused one", async () => {
    const page = await openThread("teammate=usr_sam");
    const message = page.locator('[data-entry][data-server-id="cm_thread_1"]');
    await world.control("POST", "/__control/hold", { operation: "addMessageReaction" });
    await message.hover();
    await message.getByRole("button", { name: "Message options" }).click();
    await page.getByRole("menuitem", { name: "React" }).click();
    await page.getByRole("button", { name: "🔥" }).click();
    await message.locator("[data-reactions] [data-mine]").waitFor();
    const held = (await world.control("GET", "/__control/held")).held;
    expect(held.map((h: any) => h.operation)).toEqual(["addMessageReaction"]);
    await world.control("POST", "/__control/release");
    await page.waitForTimeout(300);
    expect(await message.locator("[data-reactions] [data-mine]").count()).toBe(1);

    await world.control("POST", "/__control/fail", { operation: "removeMessageReaction", status: 500 });
    await message.locator("[data-reactions] [data-mine]").click();
    await page.getByText("Failed to remove reaction").waitFor();
    expect(await message.locator("[data-reactions] [data-mine]").count()).toBe(1);
  });
});

describe("phone thread in the home", () => {
  it("its header opens the contact and calls the contact from the thread's line in the call window", async () => {
    const opened = await stand.open();
    const page = opened.page;
    // A microphone for the call: a tone in place of a device.
    await opened.context.addInitScript(() => {
      navigator.mediaDevices.getUserMedia = async () => {
        const audio = new AudioContext();
        const out = audio.createMediaStreamDestination();
        audio.createOscillator().connect(out);
        return out.stream;
      };
    });
    await page.reload();
    await page.locator("[data-conversation-row=conv_ada]").click();
    await page.waitForSelector("[data-thread-list][data-placed]", { timeout: 30_000 });

    const header = page.locator("[data-thread-header]");
    await header.getByRole("button", { name: /^Contact / }).click();
    const contact = page.getByRole("region", { name: "Contact" });
    await contact.waitFor();
    await shot(page, SCREENSHOTS, "header-contact-light");
    // The sidebar gives the panel its room until the panel closes.
    await page.getByRole("button", { name: "Close Contact" }).click();

    await world.control("DELETE", "/__control/requests");
    await header.getByRole("button", { name: "Call", exact: true }).click();
    await page.getByRole("region", { name: "Call", exact: true }).waitFor();
    const placed = async () => {
      const frames = await world.control("GET", "/__control/ws/frames");
      return (frames.frames as Array<{ frame: any }>).map((f) => f.frame).filter((f) => f.type === "make_outbound_call");
    };
    await expect.poll(placed, { timeout: 15_000 }).toEqual([expect.objectContaining({ to_number: "+15550100201", from_number: "+15550100100" })]);
    await page.getByRole("button", { name: "Hang up" }).click();
    await page.locator("[data-call-window=closed]").waitFor();

    // A direct teammate chat calls the teammate.
    await page.getByRole("button", { name: "Team chat" }).first().click();
    await page.locator("[data-conversation-row=conv_team_sam]").click();
    await header.getByRole("button", { name: /^Call / }).click();
    await page.locator("[data-call-window=open]").waitFor();
    await shot(page, SCREENSHOTS, "teammate-call-light");
  });
});

describe("screenshots", () => {
  for (const dark of [false, true]) {
    const mode = dark ? "dark" : "light";
    it(`phone thread, top and bottom (${mode})`, async () => {
      const page = await openThread("thread=conv_ada", { dark, height: 1000 });
      await shot(page, SCREENSHOTS, `phone-bottom-${mode}`);
      await page.locator("[data-thread-list]").evaluate((el) => el.scrollTo({ top: 0 }));
      await shot(page, SCREENSHOTS, `phone-top-${mode}`);
    });

    // Two sign-ins: give it the time of two cases.
    it(`a recording playing, and the narrow header (${mode})`, { timeout: 120_000 }, async () => {
      let page = await openThread("thread=conv_ada&entry=call_thread_recorded", { dark, height: 700 });
      const recorded = page.locator('[data-entry][data-server-id="call_thread_recorded"]');
      await recorded.getByRole("button", { name: "Play", exact: true }).click();
      await recorded.getByRole("button", { name: "Pause", exact: true }).waitFor();
      await page.waitForTimeout(900);
      await recorded.getByRole("slider").hover();
      await shot(page, SCREENSHOTS, `clip-playing-${mode}`);
      await stand.closeContexts();

      page = await openThread("thread=conv_ada", { dark, width: 420, height: 800 });
      await shot(page, SCREENSHOTS, `phone-narrow-${mode}`);
    });

    it(`teammate chat (${mode})`, async () => {
      const page = await openThread("teammate=usr_sam", { dark, height: 700 });
      await shot(page, SCREENSHOTS, `team-${mode}`);
    });

    it(`WhatsApp chat, every block (${mode})`, async () => {
      const page = await openThread("thread=conv_thread_wa", { dark, height: 1000 });
      const list = page.locator("[data-thread-list]");
      const height = await list.evaluate((el) => el.scrollHeight);
      for (let i = 0, top = 0; top < height; i++, top += 900) {
        await list.evaluate((el, y) => el.scrollTo({ top: y }), top);
        await shot(page, SCREENSHOTS, `whatsapp-${i}-${mode}`);
      }
    });
  }
});
