#!/usr/bin/env node
// Desktop benchmark, run inside scripts/in-netns scripts/with-display: the
// real program started at login after a sign-in, with its ring listener on
// the stand-in service.
// - ring → toast: from the stand-in being told to send "incoming_ring" to the
//   window manager mapping the toast's frame (an X event), over 20 rings,
//   each withdrawn before the next;
// - idle: the shell's CPU time (utime + stime) over each of IDLE_MINUTES
//   minutes with a live listener session and nothing happening, once the
//   pages have applied their first history sync: with the main window hidden
//   (started at login), then shown and settled. The figure is the median
//   minute: the first minute after the sync or the show often holds the
//   script engine's collection of what that work left behind (0.1–0.2 s),
//   which is the work's, not rest's; every minute is printed beside it.
//   Nothing happening means no call is live either: the
//   demo account's live call counts its duration on screen every second, a
//   change that is painted (in software GL under Xvfb, about 55 ms of the web
//   engine's time a second).
// Prints the results as JSON.
import { createJiti } from "jiti";
import { childPids, cpuSeconds } from "./cpu.mjs";
import { watchRootMaps } from "./map-watch.mjs";

const RINGS = 20;
const IDLE_MS = 60_000;
const IDLE_MINUTES = 3;
// Rest begins a while after the last thing that happened: the first history
// sync is followed by the work it sets off, and showing the window paints all
// of it and fades its scroll bars in and out, a few seconds of work that is
// the show's.
const SETTLE_MS = 20_000;
const settle = () => new Promise((resolve) => setTimeout(resolve, SETTLE_MS));

/** The demo account with its live call ended, so nothing on screen ticks. */
function withoutLiveCalls(fixtures) {
  for (const item of fixtures.threads?.phone?.items ?? []) {
    if (item.live === true) item.live = false;
  }
}

const jiti = createJiti(import.meta.url);
const h = await jiti.import("../../tests/desktop/harness/index.ts");

const service = await h.startStandIn({ flags: { enable_desktop_ring_toast: true }, editFixtures: withoutLiveCalls });
const control = h.controlApi(service.url);
let program;
let home;
const maps = watchRootMaps();
try {
  let token;
  ({ home, token } = await h.signedInHome(control));
  const before = h.lastConnection(await control.socketFrames());
  program = h.launchProgram(home, ["--autostart"]);
  await h.waitFor(async () => h.ringListenerConnection(await control.socketFrames(), token, before), "the ring listener", {
    timeoutMs: 30_000,
  });

  const latencies = [];
  for (let i = 0; i < RINGS; i++) {
    const ringId = `bench-ring-${i}`;
    const mapped = maps.nextMap();
    const sent = performance.now();
    await control.push({
      type: "incoming_ring",
      ring_id: ringId,
      caller_name: "Ada Lovell",
      caller_number: "+15550100201",
      external_url: service.callNodeUrl,
    });
    latencies.push((await mapped) - sent);
    const toast = await h.waitFor(() => h.findWindow("Incoming call"), "the toast");
    await h.waitFor(() => h.isMapped(toast), "the toast to be mapped");
    await control.push({ type: "ring_canceled", ring_id: ringId });
    await h.waitFor(async () => !(await h.isMapped(toast)), "the toast to be hidden");
  }

  // The first history sync is work, not rest: the idle minutes begin after
  // the pages have acknowledged its frame.
  await h.waitFor(async () => (await control.syncAcks()).length > 0, "the first history sync to be applied", { timeoutMs: 120_000, intervalMs: 500 });
  const helpers = childPids(program.pid);
  const helperCpu = () => helpers.reduce((sum, pid) => sum + (safeCpu(pid) ?? 0), 0);
  const idleMinute = async () => {
    const shellStart = cpuSeconds(program.pid);
    const helpersStart = helperCpu();
    await new Promise((resolve) => setTimeout(resolve, IDLE_MS));
    return { shell: round(cpuSeconds(program.pid) - shellStart), webEngineHelpers: round(helperCpu() - helpersStart) };
  };
  const idleMinutes = async () => {
    const minutes = [];
    for (let i = 0; i < IDLE_MINUTES; i++) minutes.push(await idleMinute());
    const middle = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
    return {
      shell: middle(minutes.map((m) => m.shell)),
      webEngineHelpers: middle(minutes.map((m) => m.webEngineHelpers)),
      webEngineHelpersByMinute: minutes.map((m) => m.webEngineHelpers),
    };
  };
  await settle();
  const hidden = await idleMinutes();
  // A second launch hands over to the running program, which shows its window.
  await h.launchProgram(home).waitExit(30_000);
  const main = await h.waitFor(() => h.findWindow("Quillmere"), "the main window");
  await h.waitFor(() => h.isMapped(main), "the main window to be shown");
  await settle();
  const shown = await idleMinutes();
  if (!h.ringListenerConnection(await control.socketFrames(), token, before)) throw new Error("listener gone");

  const sorted = [...latencies].sort((a, b) => a - b);
  const pick = (q) => sorted[Math.min(sorted.length - 1, Math.ceil(q * sorted.length) - 1)];
  const ms = (v) => Math.round(v * 10) / 10;
  console.log(
    JSON.stringify(
      {
        ringToToastMs: {
          rings: RINGS,
          first: ms(latencies[0]),
          median: ms(pick(0.5)),
          p95: ms(pick(0.95)),
          max: ms(sorted.at(-1)),
        },
        idleCpuSeconds: {
          overMs: IDLE_MS,
          minutes: IDLE_MINUTES,
          hidden,
          shown,
          goal: { medianMinuteUnder: 0.2, met: hidden.webEngineHelpers < 0.2 && shown.webEngineHelpers < 0.2 },
        },
      },
      null,
      2,
    ),
  );
} finally {
  maps.stop();
  await program?.kill();
  await service.stop();
  home?.remove();
}

function round(seconds) {
  return Math.round(seconds * 100) / 100;
}

function safeCpu(pid) {
  try {
    return cpuSeconds(pid);
  } catch {
    return null;
  }
}
