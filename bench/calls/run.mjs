#!/usr/bin/env node
// Calls benchmark, run inside scripts/in-netns: Accept → first remote audio
// in Chromium against the stand-in's WebRTC peer, over 20 rings for each leg
// setup ("after_answer": negotiated once answered; "while_ringing":
// negotiated while it rings). Prints the results as JSON.
import { createJiti } from "jiti";

const RINGS = 20;
const jiti = createJiti(import.meta.url);
const h = await jiti.import("../../tests/calls-e2e/callHarness.ts");

// Installed in the page before Accept: the time from the click to the first
// 10 ms in which the call's audio element carries sound.
const ARM_WATCH = () =>
  new Promise((resolve) => {
    const w = window;
    w.__firstAudioMs = null;
    const audio = new AudioContext();
    let analyser = null;
    let watched = null;
    const wave = new Float32Array(1024);
    const timer = setInterval(() => {
      const element = document.querySelector("audio[data-call-audio]");
      const stream = element?.srcObject ?? null;
      if (stream && stream !== watched) {
        watched = stream;
        analyser = audio.createAnalyser();
        analyser.fftSize = 1024;
        audio.createMediaStreamSource(stream).connect(analyser);
      }
      if (!analyser || w.__clickedAt === undefined) return;
      analyser.getFloatTimeDomainData(wave);
      let sum = 0;
      for (const v of wave) sum += v * v;
      if (Math.sqrt(sum / wave.length) > 0.02) {
        w.__firstAudioMs = performance.now() - w.__clickedAt;
        clearInterval(timer);
        void audio.close();
      }
    }, 5);
    void audio.resume().then(() => resolve(undefined));
  });

const CLICK_ACCEPT = () => {
  const button = [...document.querySelectorAll("button")].find((b) => b.textContent === "Accept");
  window.__clickedAt = performance.now();
  button.click();
};

function summary(samples) {
  const sorted = [...samples].sort((a, b) => a - b);
  const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
  return { rings: samples.length, medianMs: Math.round(at(0.5)), p90Ms: Math.round(at(0.9)), minMs: Math.round(sorted[0]), maxMs: Math.round(sorted.at(-1)) };
}

const world = await h.startCallWorld();
const results = {};
let failed = null;
try {
  for (const legSetup of ["after_answer", "while_ringing"]) {
    const home = await h.openHome(world);
    const samples = [];
    for (let i = 0; i < RINGS; i++) {
      const ringId = await h.pushRing(world, { leg_setup: legSetup });
      await home.page.getByRole("button", { name: "Accept" }).waitFor();
      if (legSetup === "while_ringing") {
        await h.waitFor("the prepared leg", async () => (await h.standInCall(world, ringId))?.ice_connected);
      }
      await home.page.evaluate(ARM_WATCH);
      await home.page.evaluate(CLICK_ACCEPT);
      const ms = await h.waitFor("first remote audio", () => home.page.evaluate(() => window.__firstAudioMs), 20_000);
      samples.push(ms);
      await home.page.getByRole("button", { name: "Hang up" }).click();
      await h.waitFor("the call over", async () => (await h.standInCall(world, ringId))?.ended_by === "page");
      await home.page.evaluate(() => delete window.__clickedAt);
    }
    results[legSetup] = summary(samples);
    await home.context.close();
  }
} catch (error) {
  failed = error;
} finally {
  await h.stopCallWorld(world);
}
if (failed) {
  console.error(failed);
  process.exit(1);
}
process.stdout.write(`${JSON.stringify({ acceptToFirstRemoteAudio: results }, null, 2)}\n`);
// The native WebRTC module crashes a Node process that exits on its own.
process.exit(0);
