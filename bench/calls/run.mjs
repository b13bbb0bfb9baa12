#!/usr/bin/env node
// Calls benchmark, run inside scripts/in-netns: Accept → first remote audio
// in Chromium against the stand-in's WebRTC peer, over 20 rings for each leg
// setup ("after_answer": negotiated once answered; "while_ringing":
// negotiated while it rings). Prints the results as JSON.
import { createJiti } from "jiti";
import { ARM_STREAM_WATCH, CLICK_ACCEPT, summary } from "../lib/first-audio.mjs";

const RINGS = 20;
const jiti = createJiti(import.meta.url);
const h = await jiti.import("../../tests/calls-e2e/callHarness.ts");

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
      await home.page.evaluate(ARM_STREAM_WATCH);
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
