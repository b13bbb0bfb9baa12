#!/usr/bin/env node
// Accept → first remote audio, the shell's native leg beside Chromium in one
// run, inside scripts/in-netns scripts/with-display, with a private
// PulseAudio daemon (a sine microphone, a null-sink speaker) and the
// stand-in's WebRTC peer answering with its 440 Hz tone:
// - shell: a ring accepted in the real program's toast (an X click), timed
//   from the button's release to the speaker (the null sink's monitor)
//   playing the tone;
// - Chromium: a ring accepted in the page (Accept clicked in the page),
//   timed from the click both to the speaker, as the shell is, and to the
//   call's audio element carrying sound (the stream: without what the sound
//   server adds). Chromium plays to the same daemon; its page keeps its ring
//   sound off (a preference of the page), so the only thing it plays is the
//   call.
// Each side answers RINGS rings of each leg setup. The goal: the shell's
// median no slower than Chromium's, and its 90th percentile within 1.5
// times Chromium's, both taken at the speaker. Prints the results as JSON.
import { chromium } from "playwright-core";
import { createJiti } from "jiti";
import { ARM_STREAM_WATCH, CLICK_ACCEPT, summary } from "../lib/first-audio.mjs";
import { watchSpeaker } from "./speaker-watch.mjs";

const RINGS = Number(process.env.QM_BENCH_RINGS ?? 10);
// "after_answer": negotiated once answered; "while_ringing": the leg is
// negotiated while the ring rings, so Accept only connects it.
// QM_BENCH_SETUPS picks some of them ("after_answer,while_ringing").
const LEG_SETUPS = (process.env.QM_BENCH_SETUPS ?? "after_answer,while_ringing").split(",");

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
    // The leg gathers on the addresses Chromium gathers on here: its test
    // flag (--allow-loopback-in-peer-connection) adds loopback to the
    // namespace's veth address. On the veth address alone the leg waited for
    // the far end, which checks the pair of its loopback socket first and
    // the veth pair only in its next round of checks, 20-50 ms later; the
    // handshake cannot start before that.
    const addresses = { QUILLMERE_CALL_ADDRESSES: `127.0.0.1,${h.CALL_ADDRESS}` };
    program = h.launchProgram({ ...home, env: () => ({ ...home.env(), ...pulse.env, ...addresses }) }, ["--autostart"]);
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
      // The time counts from when the toast offers the ring, as a user presses.
      await h.toastOffersRing(toast);
      await speaker.muteStreams({ butCalls: true });
      // The toast acts on the click, which comes with the button's release:
      // the press goes first, so the time starts at the release, not at the
      // input tool holding the button down (12 ms) as a click would.
      await h.x11Tool("xdotool", ["mousemove", "--window", String(toast), String(h.TOAST_ACCEPT_AT.x), String(h.TOAST_ACCEPT_AT.y), "mousedown", "1"]);
      const clicked = performance.now();
      const heard = speaker.heardAfter(clicked);
      await h.x11Tool("xdotool", ["mouseup", "1"]);
      try {
        samples.push((await heard) - clicked);
      } catch (error) {
        // Now and then no tone comes: say where the ring stood, so the run
        // tells a press the toast never took from a call without sound.
        const ops = (await control.ringOps()).filter((op) => op.ring_id === ringId).map((op) => `${op.endpoint} ${op.type}`);
        const call = (await control.calls()).find((k) => k.ring_id === ringId);
        throw new Error(
          `${error.message} (ring ${i + 1} of ${RINGS}, ${legSetup}; the toast ${(await h.isMapped(toast)) ? "still shown" : "hidden"}; ` +
            `the ring's operations at the stand-in: ${ops.join(", ") || "none"}; its call: ${call ? JSON.stringify(call) : "none"})`,
        );
      }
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
  const atSpeaker = [];
  try {
    const home = await c.openHome(world, { browser });
    // The ring sound off, so that the speaker carries nothing but the call.
    await home.page.evaluate(() => localStorage.setItem("quillmere.audioPrefs", JSON.stringify({ ringSound: false })));
    const sockets = async () => (await c.control(world, "ws/connections")).connections.filter((k) => k.authenticated && k.origin);
    const before = new Set((await sockets()).map((k) => k.number));
    await home.page.reload();
    await c.waitFor("the reloaded page's socket", async () => (await sockets()).some((k) => !before.has(k.number)), 45_000);
    for (let i = 0; i < RINGS; i++) {
      const ringId = await c.pushRing(world, { leg_setup: legSetup });
      await home.page.getByRole("button", { name: "Accept" }).waitFor();
      await home.page.evaluate(ARM_STREAM_WATCH);
      const clicked = performance.now();
      const heard = speaker.heardAfter(clicked, 20_000);
      await home.page.evaluate(CLICK_ACCEPT);
      stream.push(await c.waitFor("first remote audio", () => home.page.evaluate(() => window.__firstAudioMs), 20_000));
      atSpeaker.push((await heard) - clicked);
      await home.page.getByRole("button", { name: "Hang up" }).click();
      await c.waitFor("the call over", async () => (await c.standInCall(world, ringId))?.ended_by === "page");
      await home.page.evaluate(() => delete window.__clickedAt);
    }
    await home.context.close();
    return { stream, atSpeaker };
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
    const chromiumSpeaker = summary(browser.atSpeaker);
    result.acceptToFirstRemoteAudio[legSetup] = {
      shellAtSpeaker: shell,
      chromiumAtSpeaker: chromiumSpeaker,
      chromiumAtStream: summary(browser.stream),
      goal: {
        what: "at the speaker: the shell's median no slower than Chromium's, its p90 within 1.5 times Chromium's",
        shellMedianMs: shell.medianMs,
        chromiumMedianMs: chromiumSpeaker.medianMs,
        shellP90Ms: shell.p90Ms,
        chromiumP90Ms: chromiumSpeaker.p90Ms,
        met: shell.medianMs <= chromiumSpeaker.medianMs && shell.p90Ms <= 1.5 * chromiumSpeaker.p90Ms,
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
