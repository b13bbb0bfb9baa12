#!/usr/bin/env node
// The whole program's CPU and memory during a call on the shell's native
// leg, inside scripts/in-netns scripts/with-display with a private
// PulseAudio daemon: a ring accepted in the toast, audio flowing both ways
// (the stand-in's peer hears the sine microphone, the speaker plays the
// peer's tone), then CALL_MS of call:
// - CPU: user + system time of the shell and of every process below it (the
//   web engine's helpers) over the call, as a share of one core;
// - memory: the tree's total PSS, sampled every few seconds during the call,
//   beside the same program signed in before the call, the same program
//   AFTER_MS after the call ended, and a bare GTK + WebKitGTK window of the
//   same build, measured in the same run.
// The figure before the call is the program as a call finds it: the main
// window shown and settled (Accept brings it up, and a window never painted
// holds none of its drawing), then closed to the tray, and the toast window
// built by an earlier ring (it is built on the first ring and kept, hidden,
// for the rest of the run). What the first ring added is given on its own.
// Each point also gives the tree's private memory (PSS moves when other
// programs with the same libraries start or end on a shared machine; the
// private figure does not) and each process's own figures.
// The goals: during the call at most CALL_ADDS_GOAL_MB above the figure
// before it, and after it within AFTER_GOAL of it (the call's media runs
// natively, so the pages keep nothing of it). Prints the results as JSON.
import { readFileSync } from "node:fs";
import { createJiti } from "jiti";
import { cpuSeconds } from "../desktop/cpu.mjs";
import { processTree } from "../desktop/pss.mjs";
import { bareWindowPss, mb, median, pssSamples } from "../lib/settled-pss.mjs";

const CALL_MS = 60_000;
const SAMPLE_EVERY_MS = 5_000;
const SETTLE_MS = 8_000;
const AFTER_MS = 30_000;
const CALL_ADDS_GOAL_MB = 60;
const AFTER_GOAL = 0.1;
// The signed-in budget (with the toast built) against the bare window.
const SIGNED_IN_TARGET = 1.3;

const jiti = createJiti(import.meta.url);
const h = await jiti.import("../../tests/desktop/harness/index.ts");
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// CPU seconds of the tree under `pid`, by process name.
function treeCpu(pid) {
  const byName = {};
  for (const p of processTree(pid)) {
    try {
      const name = readFileSync(`/proc/${p}/comm`, "utf8").trim();
      byName[name] = (byName[name] ?? 0) + cpuSeconds(p);
    } catch {
      // gone meanwhile
    }
  }
  return byName;
}
const total = (byName) => Object.values(byName).reduce((sum, v) => sum + v, 0);

// A kept-alive connection to the stand-in that it closed as a request went
// out fails that request: it is sent once more.
function retryingControl(api) {
  const wrapped = {};
  for (const [name, call] of Object.entries(api)) {
    wrapped[name] = (...args) => call(...args).catch((error) => (String(error?.message).includes("fetch failed") ? call(...args) : Promise.reject(error)));
  }
  return wrapped;
}

await h.callNetwork();
const bare = (await bareWindowPss(h)).mb;
const pulse = await h.startPulse();
const service = await h.startStandIn({ flags: { enable_desktop_ring_toast: true } });
const control = retryingControl(h.controlApi(service.url));
let home;
let program;
let result;
let failed = null;
try {
  let token;
  ({ home, token } = await h.signedInHome(control));
  const before = h.lastConnection(await control.socketFrames());
  program = h.launchProgram({ ...home, env: () => ({ ...home.env(), ...pulse.env }) });
  const main = await h.waitFor(() => h.findWindow("Quillmere"), "the main window", { timeoutMs: 60_000 });
  await h.waitFor(() => h.isMapped(main), "the main window to be shown", { timeoutMs: 30_000 });
  await h.waitFor(async () => h.ringListenerConnection(await control.socketFrames(), token, before), "the ring listener", { timeoutMs: 60_000 });
  await h.steadyPicture(main, (pixels) => pixels.length > 0);
  await pause(SETTLE_MS);
  const noRingYet = await pssSamples(program.pid, 5, 1_000);
  // Closed with the window manager's close key: hidden in the tray, so a
  // ring shows the toast.
  await h.makeActive(main);
  await h.pressKey("alt+F4");
  await h.waitFor(async () => !(await h.isMapped(main)), "the main window hidden", { timeoutMs: 15_000 });

  const ring = async (ringId) => {
    await control.push({ type: "incoming_ring", ring_id: ringId, caller_name: "Ada Lovell", caller_number: "+15550100201", external_url: service.callNodeUrl });
    const toast = await h.waitFor(() => h.findWindow("Incoming call"), "the toast", { timeoutMs: 30_000 });
    await h.waitFor(() => h.isMapped(toast), "the toast to be mapped", { timeoutMs: 30_000 });
    await h.toastOffersRing(toast);
    return toast;
  };
  // The earlier ring, withdrawn by the service.
  const toast = await ring("bench-first-ring");
  await control.push({ type: "ring_canceled", ring_id: "bench-first-ring" });
  await h.waitFor(async () => !(await h.isMapped(toast)), "the toast to hide", { timeoutMs: 30_000 });
  await pause(SETTLE_MS);
  const signedIn = await pssSamples(program.pid, 5, 1_000);

  const callToast = await ring("bench-call-resources");
  await h.clickAt(callToast, h.TOAST_ACCEPT_AT.x, h.TOAST_ACCEPT_AT.y);
  await h.waitFor(async () => ((await control.calls()).at(-1)?.audio?.nonSilentFrames ?? 0) > 100, "the peer to hear the microphone", {
    timeoutMs: 45_000,
    intervalMs: 250,
  });
  await h.waitFor(async () => (await pulse.speakerRms(300)) > 0.02, "the speaker to play the peer's tone", { timeoutMs: 20_000, intervalMs: 100 });

  const cpuStart = treeCpu(program.pid);
  const wallStart = performance.now();
  const wallSeconds = () => (performance.now() - wallStart) / 1000;
  const heardStart = (await control.calls()).at(-1).audio.nonSilentFrames;
  const during = await pssSamples(program.pid, Math.floor(CALL_MS / SAMPLE_EVERY_MS) + 1, SAMPLE_EVERY_MS);
  const cpuEnd = treeCpu(program.pid);
  const cpu = total(cpuEnd) - total(cpuStart);
  const cpuByProcess = Object.fromEntries(Object.entries(cpuEnd).map(([name, v]) => [name, Math.round(((v - (cpuStart[name] ?? 0)) / wallSeconds()) * 1000) / 10]));
  const wall = (performance.now() - wallStart) / 1000;
  const call = (await control.calls()).at(-1);
  if (call.ended_by || call.audio.nonSilentFrames - heardStart < 100) throw new Error("the call did not carry audio for the whole minute");
  const duringMb = mb(median(during.samples));
  await control.callAct({ action: "end" });
  await h.waitFor(async () => (await pulse.callPlaybackStreams()) === 0, "the leg to let go of the speaker", { timeoutMs: 15_000, intervalMs: 100 });
  await pause(AFTER_MS - 5_000);
  const after = await pssSamples(program.pid, 5, 1_000);
  const beforeMb = mb(median(signedIn.samples));
  const afterMb = mb(median(after.samples));
  const privateMb = (seen) => mb(median(seen.privateSamples));
  const adds = (more, less) => Math.round((more - less) * 10) / 10;
  result = {
    callResources: {
      overSeconds: Math.round(wall * 10) / 10,
      cpu: { seconds: Math.round(cpu * 100) / 100, percentOfOneCore: Math.round((cpu / wall) * 1000) / 10, percentByProcess: cpuByProcess, goal: null },
      totalPssMb: {
        bareWindow: bare,
        signedInNoRingYet: mb(median(noRingYet.samples)),
        firstRingAdds: adds(beforeMb, mb(median(noRingYet.samples))),
        signedInBeforeCall: beforeMb,
        duringCall: duringMb,
        duringCallMax: mb(Math.max(...during.samples)),
        callAdds: Math.round((duringMb - beforeMb) * 10) / 10,
        afterCall: afterMb,
        afterCallAdds: Math.round((afterMb - beforeMb) * 10) / 10,
        goal: {
          what: `during the call at most ${CALL_ADDS_GOAL_MB} MB above before it; ${AFTER_MS / 1000} s after it within ${AFTER_GOAL * 100} % of before it`,
          met: duringMb - beforeMb <= CALL_ADDS_GOAL_MB && Math.abs(afterMb - beforeMb) <= beforeMb * AFTER_GOAL,
        },
      },
      totalPrivateMb: {
        signedInNoRingYet: privateMb(noRingYet),
        signedInBeforeCall: privateMb(signedIn),
        duringCall: privateMb(during),
        callAdds: adds(privateMb(during), privateMb(signedIn)),
        afterCall: privateMb(after),
        afterCallAdds: adds(privateMb(after), privateMb(signedIn)),
      },
      againstBareWindow: {
        duringCall: Math.round((duringMb / bare) * 100) / 100,
        signedInTarget: SIGNED_IN_TARGET,
        goal: null,
      },
      processes: {
        noRingYet: noRingYet.byProcess,
        beforeCall: signedIn.byProcess,
        duringCall: during.byProcess,
        afterCall: after.byProcess,
      },
    },
  };
} catch (error) {
  failed = error;
} finally {
  await program?.kill();
  await service.stop();
  await pulse.stop();
  home?.remove();
}
if (failed) {
  console.error(failed);
  process.exit(1);
}
process.stdout.write(`${JSON.stringify(result, null, 2)}\n`);
process.exit(0);
