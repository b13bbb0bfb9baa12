#!/usr/bin/env node
// Accept → first remote audio, the shell's native leg beside Chromium in one
// run, inside scripts/in-netns scripts/with-display, with a private
// PulseAudio daemon (a sine microphone, a null-sink speaker) and the
// stand-in's WebRTC peer answering with its 440 Hz tone:
// - shell: a ring accepted in the real program's toast (an X click), timed
//   from the button's release to the speaker (the null sink's monitor) playing the tone;
// - Chromium: a ring accepted in the page (Accept clicked in the page),
//   timed from the click to the call's audio element carrying sound (the
//   stream). Chromium plays to the same daemon, but it keeps its playback
//   streams open from call to call, so its speaker time is taken for the
//   first ring only (beside that ring's stream time: what the sound server
//   adds).
// Each side answers RINGS rings of each leg setup. The goal: the shell's
// median no slower than Chromium's; the shell's figure is taken at the
// speaker, Chromium's at the stream, which leaves Chromium's sound-server
// time out of its figure. Prints the results as JSON.
import { chromium } from "playwright-core";
import { createJiti } from "jiti";
import { ARM_STREAM_WATCH, CLICK_ACCEPT, summary } from "../lib/first-audio.mjs";
import { watchSpeaker } from "./speaker-watch.mjs";

const RINGS = Number(process.env.QM_BENCH_RINGS ?? 10);
// "after_answer": negotiated once answered; "while_ringing": the leg is
// negotiated while the ring rings, so Accept only connects it.
const LEG_SETUPS = ["after_answer", "while_ringing"];
const ACCEPT_AT = { x: 250, y: 99 };

const jiti = createJiti(import.meta.url);
const h = await jiti.import("../../tests/desktop/harness/index.ts");
const c = await jiti.import("../../tests/calls-e2e/callHarness.ts");

async function shellRings(pulse, speaker, legSetup) {
  const service = await h.startStandIn({ flags: { enable_desktop_ring_toast: true } });
  const control = h.controlApi(service.url);
  let home;
  let program;
  try {
    let token;
    ({ home, token } = await h.signedInHome(control));
    const before = h.lastConnection(await control.socketFrames());
    program = h.launchProgram({ ...home, env: () => ({ ...home.env(), ...pulse.env }) }, ["--autostart"]);
    await h.waitFor(async () => h.ringListenerConnection(await control.socketFrames(), token, before), "the ring listener", { timeoutMs: 60_000 });
    const main = await h.waitFor(() => h.findWindow("Quillmere"), "the main window", { timeoutMs: 30_000 });
    // The speaker's own listener is a recording stream too.
    const idleRecording = await pulse.recordingStreams();
    const samples = [];
    for (let i = 0; i < RINGS; i++) {
      // The toast is for a ring while the main window is away.
      if (await h.isMapped(main)) {
        await h.minimize(main);
        await h.waitFor(async () => !(await h.isMapped(main)), "the main window to be minimised");
      }
      const ringId = `bench-shell-ring-${i}`;
      await control.push({ type: "incoming_ring", ring_id: ringId, caller_name: "Ada Lovell", caller_number: "+15550100201", external_url: service.callNodeUrl, leg_setup: legSetup });
      const toast = await h.waitFor(() => h.findWindow("Incoming call"), "the toast", { timeoutMs: 30_000 });
      await h.waitFor(() => h.isMapped(toast), "the toast to be mapped", { timeoutMs: 30_000 });
      await h.steadyPicture(toast, (pixels) => pixels.length > 0);
      await speaker.muteStreams({ butCalls: true });
      // The toast acts on the click, which comes with the button's release:
      // the press goes first, so the time starts at the release, not at the
      // input tool holding the button down (12 ms) as a click would.
      await h.x11Tool("xdotool", ["mousemove", "--window", String(toast), String(ACCEPT_AT.x), String(ACCEPT_AT.y), "mousedown", "1"]);
      const clicked = performance.now();
      const heard = speaker.heardAfter(clicked);
      await h.x11Tool("xdotool", ["mouseup", "1"]);
      samples.push((await heard) - clicked);
      const call = await h.waitFor(async () => (await control.calls()).find((k) => k.ring_id === ringId), "the stand-in's call");
      if (!call.ice_connected) throw new Error("the speaker played but the stand-in saw no ICE connection");
      await control.callAct({ action: "end" });
      await h.waitFor(async () => (await pulse.recordingStreams()) === idleRecording && (await pulse.callPlaybackStreams()) === 0, "the leg to let go of the devices", {
        timeoutMs: 15_000,
        intervalMs: 100,
      });
    }
    return samples;
  } finally {
    await program?.kill();
    await service.stop();
    home?.remove();
  }
}

async function chromiumRings(pulse, speaker, legSetup) {
  const world = await c.startCallWorld();
  // Chromium of its own that plays to the private daemon (headless Chromium is
  // otherwise muted).
  const browser = await chromium.launch({
    executablePath: "/usr/bin/chromium",
    headless: true,
    ignoreDefaultArgs: ["--mute-audio"],
    env: { ...speaker.env, PULSE_SERVER: pulse.server },
    args: ["--no-sandbox", "--disable-gpu", "--disable-background-networking", "--disable-component-update", "--no-first-run", ...c.CHROMIUM_CALL_FLAGS],
  });
  const stream = [];
  let firstRingAtSpeaker = null;
  try {
    const home = await c.openHome(world, { browser });
    for (let i = 0; i < RINGS; i++) {
      const ringId = await c.pushRing(world, { leg_setup: legSetup });
      await home.page.getByRole("button", { name: "Accept" }).waitFor();
      await home.page.evaluate(ARM_STREAM_WATCH);
      // The page's ring tone; the first call's playback opens after Accept.
      if (i === 0) await speaker.muteStreams();
      const clicked = performance.now();
      const heard = i === 0 ? speaker.heardAfter(clicked, 20_000).catch(() => null) : null;
      await home.page.evaluate(CLICK_ACCEPT);
      stream.push(await c.waitFor("first remote audio", () => home.page.evaluate(() => window.__firstAudioMs), 20_000));
      const at = await heard;
      if (at) firstRingAtSpeaker = { speakerMs: Math.round(at - clicked), streamMs: Math.round(stream[0]) };
      await home.page.getByRole("button", { name: "Hang up" }).click();
      await c.waitFor("the call over", async () => (await c.standInCall(world, ringId))?.ended_by === "page");
      await home.page.evaluate(() => delete window.__clickedAt);
    }
    await home.context.close();
    return { stream, firstRingAtSpeaker };
  } finally {
    await browser.close();
    await c.stopCallWorld(world);
  }
}

let failed = null;
let result = null;
await h.callNetwork();
const pulse = await h.startPulse();
const speaker = watchSpeaker(pulse.server, h.PULSE_SPEAKER);
try {
  result = { acceptToFirstRemoteAudio: {} };
  for (const legSetup of LEG_SETUPS) {
    const shell = summary(await shellRings(pulse, speaker, legSetup));
    const browser = await chromiumRings(pulse, speaker, legSetup);
    const chromium = summary(browser.stream);
    result.acceptToFirstRemoteAudio[legSetup] = {
      shellAtSpeaker: shell,
      chromiumAtStream: chromium,
      chromiumFirstRing: browser.firstRingAtSpeaker,
      goal: {
        what: "the shell's median (at the speaker) no slower than Chromium's (at the stream)",
        shellMedianMs: shell.medianMs,
        chromiumMedianMs: chromium.medianMs,
        met: shell.medianMs <= chromium.medianMs,
      },
    };
  }
} catch (error) {
  failed = error;
} finally {
  speaker.stop();
  await pulse.stop();
}
if (failed) {
  console.error(failed);
  process.exit(1);
}
process.stdout.write(`${JSON.stringify(result, null, 2)}\n`);
// The native WebRTC module crashes a Node process that exits on its own.
process.exit(0);
