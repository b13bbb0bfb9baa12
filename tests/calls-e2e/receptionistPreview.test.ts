// The receptionist's live preview in Chromium against the stand-in's preview
// calls: the unsaved draft, microphone frames both ways, the voice stream
// silenced by a clear, each scripted fault, closing while it rings, and a
// real call beside it. After every case each microphone track the page
// opened has ended, and the logs hold no audio.
import { mkdirSync } from "node:fs";
import { resolve } from "node:path";
import type { Page } from "playwright-core";
import { afterAll, afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { control, micTracksEnded, openHome, startCallWorld, stopCallWorld, waitFor, type CallWorld, type HomePage } from "./callHarness";

const OUT = resolve("out/calls-receptionist");
mkdirSync(OUT, { recursive: true });
const shot = (page: Page, name: string) => page.screenshot({ path: `${OUT}/${name}.png` });
// Base64 of audio: a run this long is never an id or a word.
const AUDIO_TEXT = /[A-Za-z0-9+/]{400,}/;

let world: CallWorld;
let home: HomePage | null = null;

beforeAll(async () => {
  world = await startCallWorld();
});
afterAll(async () => {
  await stopCallWorld(world);
});
afterEach(async () => {
  if (home) {
    expect(home.console.filter((line) => AUDIO_TEXT.test(line))).toEqual([]);
    expect(world.site.telemetry.filter((post) => AUDIO_TEXT.test(JSON.stringify(post.body)))).toEqual([]);
    await home.context.close();
    home = null;
  }
  await control(world, "reset", {});
});

/** Every voice stream the page's audio contexts made, for an analyser of the test's own. */
async function keepVoiceStreams(page: Page) {
  await page.addInitScript(() => {
    const w = window as unknown as { __voiceStreams: Array<{ context: AudioContext; stream: MediaStream }>; __clears: number[] };
    w.__voiceStreams = [];
    w.__clears = [];
    const make = AudioContext.prototype.createMediaStreamDestination;
    AudioContext.prototype.createMediaStreamDestination = function (this: AudioContext) {
      const node = make.call(this);
      w.__voiceStreams.push({ context: this, stream: node.stream });
      return node;
    };
    const Original = window.WebSocket;
    window.WebSocket = class extends Original {
      constructor(url: string | URL, protocols?: string | string[]) {
        super(url, protocols);
        this.addEventListener("message", (event) => {
          if (typeof event.data === "string" && event.data.includes('"receptionist_preview_audio_clear"')) w.__clears.push(performance.now());
        });
      }
    } as typeof WebSocket;
  });
}

async function openPreview(options: { dark?: boolean } = {}) {
  home = await openHome(world, { width: 1440, height: 900, ...options });
  const { page } = home;
  await page.locator("[data-home]").waitFor();
  await page.keyboard.press("Control+Comma");
  await page.getByRole("navigation", { name: "Settings" }).getByRole("button", { name: "Numbers" }).click();
  await page.getByRole("row", { name: /Main line/ }).click();
  await page.locator("[data-number-page]").waitFor();
  await page.locator("[data-layout]").filter({ has: page.getByText("AI receptionist", { exact: true }) }).first().getByRole("button", { name: "Configure" }).click();
  await page.locator("[data-receptionist-editor]").waitFor({ timeout: 30_000 });
  return page;
}

const panel = (page: Page) => page.getByRole("region", { name: "Preview", exact: true });
const phase = (page: Page) => panel(page).getAttribute("data-preview-phase");
const previews = async () => (await control(world, "calls/previews")).previews as any[];

async function startPreview(page: Page, choice = "Answering directly") {
  await page.getByRole("button", { name: /^Preview/ }).click();
  await panel(page).getByRole("button", { name: choice }).click();
}

async function tracksAllEnded(page: Page) {
  await waitFor("every microphone track ended", async () => {
    const t = await micTracksEnded(page);
    return t.live === 0 ? t : null;
  });
}

/** RMS of the newest voice stream, sampled every 20 ms for `ms`, with the page's clock. */
function sampleVoice(page: Page, ms: number): Promise<{ samples: Array<[number, number]>; clears: number[] }> {
  return page.evaluate(async (duration) => {
    const w = window as unknown as { __voiceStreams: Array<{ context: AudioContext; stream: MediaStream }>; __clears: number[] };
    // Heard in the pipeline's own context, as the orb's analyser hears it.
    const { context, stream } = w.__voiceStreams.at(-1)!;
    const analyser = context.createAnalyser();
    analyser.fftSize = 512;
    context.createMediaStreamSource(stream).connect(analyser);
    const wave = new Float32Array(analyser.fftSize);
    const samples: Array<[number, number]> = [];
    const until = performance.now() + duration;
    while (performance.now() < until) {
      await new Promise((r) => setTimeout(r, 20));
      analyser.getFloatTimeDomainData(wave);
      let sum = 0;
      for (const v of wave) sum += v * v;
      samples.push([performance.now(), Math.sqrt(sum / wave.length)]);
    }
    return { samples, clears: [...w.__clears] };
  }, ms);
}

describe("receptionist preview", () => {
  it("previews the unsaved draft: 1280-byte microphone frames go out, the tone and the transcript come in, a clear silences the voice, End ends it", async () => {
    // The fake microphone beeps: its speech would interrupt the receptionist at random; this case clears it itself.
    await control(world, "calls/script", { preview: { interrupts: false } });
    const page = await openPreviewWithVoice();
    await page.getByRole("textbox", { name: "First message — Default" }).fill("An opening never saved");
    await startPreview(page);
    await waitFor("the preview live", async () => (await phase(page)) === "live", 30_000);
    await panel(page).locator("[data-turn]").first().waitFor({ timeout: 15_000 });
    const [record] = await waitFor("frames heard", async () => {
      const list = await previews();
      return list[0]?.loud > 0 && list[0]?.received > 10 ? list : null;
    });
    expect(record.draft).toMatchObject({ first_message: "An opening never saved", voice_id: "cv_front" });
    expect(record.sizes).toEqual([1280]);
    const before = await sampleVoice(page, 1_000);
    expect(Math.max(...before.samples.map(([, rms]) => rms))).toBeGreaterThan(0.05);
    const measuring = sampleVoice(page, 700);
    await new Promise((r) => setTimeout(r, 150));
    await control(world, "calls/act", { action: "preview_clear" });
    const { samples, clears } = await measuring;
    // Within 100 ms of the clear the voice is silent, until the receptionist speaks again.
    const at = clears.at(-1)!;
    const after = samples.filter(([t]) => t > at + 100 && t < at + 450);
    expect(after.length).toBeGreaterThan(3);
    expect(Math.max(...after.map(([, rms]) => rms))).toBeLessThan(0.01);
    await shot(page, "live-light");
    await panel(page).getByRole("button", { name: "End call" }).click();
    await waitFor("the ended view", async () => (await phase(page)) === "ended");
    await tracksAllEnded(page);
    await shot(page, "ended-light");
    expect((await control(world, "calls")).calls.at(-1).ended_by).toBe("page");
  });

  it("closing while it rings ends the call; the next opening shows ready", async () => {
    await control(world, "calls/script", { preview: { ringMs: 20_000 } });
    const page = await openPreview();
    await startPreview(page);
    // A loaded machine takes a while to reach the ring; it rings for 20 s.
    await waitFor("ringing", async () => (await phase(page)) === "connecting", 45_000);
    await panel(page).getByText("Ringing…").waitFor();
    await shot(page, "connecting-light");
    await panel(page).getByRole("button", { name: "Close preview" }).click();
    await waitFor("the call ended at the stand-in", async () => (await control(world, "calls")).calls.at(-1)?.ended_by === "page");
    await tracksAllEnded(page);
    await page.getByRole("button", { name: /^Preview/ }).click();
    expect(await phase(page)).toBe("ready");
    await panel(page).getByText("Which call is this?").waitFor();
  });

  it.each([
    ["frames before ready play once it opens", { readyAfterMs: 600 }, "live"],
    ["a second ready opens one pipeline", { readyTwice: true }, "live"],
    ["unreadable frames are dropped and the preview carries on", { badFrames: ["%%%%", "QUJD"] }, "live"],
    ["an unusable sample rate fails before the microphone opens", { sampleRate: 7000 }, "failed"],
    ["an end without preview_ended still closes the audio", { endAfterMs: 1_500, endWithoutPreviewEnded: true }, "ended"],
  ])("script: %s", async (_, script, expected) => {
    await control(world, "calls/script", { preview: script });
    const page = await openPreview();
    await startPreview(page);
    await waitFor(`the ${expected} view`, async () => (await phase(page)) === expected, 30_000);
    if (expected === "live") {
      await waitFor("frames heard", async () => ((await previews())[0]?.received ?? 0) > 5);
      // One pipeline: one microphone open for the preview.
      const open = await micTracksEnded(page);
      expect(open.live).toBe(1);
      await panel(page).getByRole("button", { name: "End call" }).click();
      await waitFor("ended", async () => (await phase(page)) === "ended");
    }
    if (expected === "failed") {
      await panel(page).getByText("Preview unavailable").waitFor();
      // Only the engine's microphone check opened it; the preview's audio never did.
      expect((await micTracksEnded(page)).opened).toBe(1);
      await shot(page, "failed-light");
    }
    await tracksAllEnded(page);
    if ("badFrames" in script) expect(home!.console.filter((l) => l.includes("not 16-bit PCM"))).toHaveLength(1);
  });

  it.each([
    ["a socket lost while connected", { action: "drop", refuse: true }],
    ["a socket whose resume is refused, coming back on a fresh session", { action: "drop", resume: false }],
    ["a backend error", { action: "error" }],
  ])("%s fails the preview and ends every track; Try again returns to ready", async (_, act) => {
    const page = await openPreview();
    await startPreview(page);
    await waitFor("live", async () => (await phase(page)) === "live", 30_000);
    await waitFor("frames heard", async () => ((await previews())[0]?.received ?? 0) > 5);
    await control(world, "calls/act", act);
    await waitFor("failed", async () => (await phase(page)) === "failed", 20_000);
    await tracksAllEnded(page);
    await panel(page).getByRole("button", { name: "Try again" }).click();
    await waitFor("ready", async () => (await phase(page)) === "ready");
  });

  it("a refused preview shows 'Preview unavailable'", async () => {
    await control(world, "calls/script", { refuse: { code: "receptionist_preview", reason: "The receptionist can't be previewed right now." } });
    const page = await openPreview();
    await startPreview(page);
    await waitFor("failed", async () => (await phase(page)) === "failed", 20_000);
    await panel(page).getByText("Preview unavailable").waitFor();
    await tracksAllEnded(page);
  });

  it("is offered only once no other call runs: beside a call the pill says to finish it first", async () => {
    home = await openHome(world, { width: 1440, height: 900 });
    const { page } = home;
    await page.locator("[data-home]").waitFor();
    await page.getByRole("button", { name: "New call" }).first().click();
    await page.locator("[data-call-window]").getByRole("textbox", { name: "Phone number" }).fill("+15551234567");
    await page.locator("[data-call-window]").getByRole("button", { name: "Call", exact: true }).click();
    await waitFor("the call placed", async () => (await control(world, "calls")).calls.length === 1);
    await page.keyboard.press("Control+Comma");
    await page.getByRole("navigation", { name: "Settings" }).getByRole("button", { name: "Numbers" }).click();
    await page.getByRole("row", { name: /Main line/ }).click();
    await page.locator("[data-layout]").filter({ has: page.getByText("AI receptionist", { exact: true }) }).first().getByRole("button", { name: "Configure" }).click();
    const pill = page.getByRole("button", { name: /^Preview/ });
    await pill.waitFor({ timeout: 30_000 });
    await waitFor("the busy hint", async () => (await pill.innerText()).includes("Finish your current call first"));
    expect(await pill.isDisabled()).toBe(true);
    await shot(page, "pill-busy-light");
  });

  it("screenshots: the pill and the ready panel light and dark, with the audio popover", async () => {
    for (const dark of [false, true]) {
      const mode = dark ? "dark" : "light";
      const page = await openPreview({ dark });
      await page.getByRole("button", { name: /^Preview/ }).waitFor();
      await shot(page, `pill-${mode}`);
      await page.getByRole("button", { name: /^Preview/ }).click();
      await panel(page).getByText("Which call is this?").waitFor();
      await shot(page, `ready-${mode}`);
      await panel(page).getByRole("button", { name: "Close preview" }).click();
      expect(await page.locator("[data-orb]").first().getAttribute("data-orb")).toMatch(/webgl|fallback/);
      await page.getByRole("button", { name: /^Preview/ }).click();
      await panel(page).getByText("Which call is this?").waitFor();
      // A loaded machine may drop the click while the panel settles: press
      // again only while the popover is not up, so a slow one isn't closed.
      const popover = page.locator("[data-devices-hidden], [data-device-menu]").first();
      await vi.waitFor(
        async () => {
          if (!(await popover.isVisible())) await panel(page).getByRole("button", { name: "Audio settings" }).click();
          await popover.waitFor({ timeout: 5_000 });
        },
        { timeout: 45_000, interval: 100 },
      );
      await shot(page, `audio-popover-${mode}`);
      await home!.context.close();
      home = null;
    }
  });
});

/** The page with the voice streams and clears recorded from its first script on. */
async function openPreviewWithVoice() {
  home = await openHome(world, { width: 1440, height: 900 });
  await keepVoiceStreams(home.page);
  await home.page.reload();
  const { page } = home;
  await page.locator("[data-home]").waitFor({ timeout: 45_000 });
  await page.keyboard.press("Control+Comma");
  await page.getByRole("navigation", { name: "Settings" }).getByRole("button", { name: "Numbers" }).click();
  await page.getByRole("row", { name: /Main line/ }).click();
  await page.locator("[data-number-page]").waitFor();
  await page.locator("[data-layout]").filter({ has: page.getByText("AI receptionist", { exact: true }) }).first().getByRole("button", { name: "Configure" }).click();
  await page.locator("[data-receptionist-editor]").waitFor({ timeout: 30_000 });
  return page;
}
