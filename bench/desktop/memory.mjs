#!/usr/bin/env node
// Memory benchmark, run inside scripts/in-netns scripts/with-display: the
// program's total PSS (its own process and every process below it: the web
// engine's helpers) beside a bare GTK + WebKitGTK window (one view, a small
// page) built by the same build and measured in the same run, as ratios
// against the budget:
// - at the sign-in page: at most 1.2 times the bare window;
// - signed in, with the toast built: at most 2 times.
// Each figure is the median of a few samples taken once the windows have
// settled. Prints the results as JSON.
import { createJiti } from "jiti";
import { bareWindowPss, settledPss } from "../lib/settled-pss.mjs";

const TARGETS = { signInPage: 1.2, signedInWithToast: 2 };

const jiti = createJiti(import.meta.url);
const h = await jiti.import("../../tests/desktop/harness/index.ts");

/** Whether the pages asked for their runtime configuration after `before` requests. */
async function pagesMounted(control, before) {
  const requests = await control.requests();
  return requests.slice(before).some((r) => r.path === "/runtime-config/public");
}

async function signInPage(control) {
  const home = h.makePrivateHome();
  const before = (await control.requests()).length;
  const program = h.launchProgram(home);
  try {
    const main = await h.waitFor(() => h.findWindow("Quillmere"), "the main window");
    await h.waitFor(() => h.isMapped(main), "the main window to be shown");
    await h.waitFor(() => pagesMounted(control, before), "the sign-in page", { timeoutMs: 60_000 });
    return await settledPss(program.pid);
  } finally {
    await program.kill("SIGTERM");
    home.remove();
  }
}

async function signedInWithToast(control, service) {
  const { home, token } = await h.signedInHome(control);
  const frames = h.lastConnection(await control.socketFrames());
  const before = (await control.requests()).length;
  const program = h.launchProgram(home);
  try {
    const main = await h.waitFor(() => h.findWindow("Quillmere"), "the main window");
    await h.waitFor(() => h.isMapped(main), "the main window to be shown");
    // The signed-in pages talk to the service as soon as they have mounted.
    await h.waitFor(async () => (await control.requests()).length > before, "the signed-in pages", { timeoutMs: 90_000 });
    await h.waitFor(async () => h.ringListenerConnection(await control.socketFrames(), token, frames), "the ring listener", {
      timeoutMs: 30_000,
    });
    // Out of view, so the ring goes to the toast, which is built for it.
    await h.minimize(main);
    await control.push({
      type: "incoming_ring",
      ring_id: "memory-ring",
      caller_name: "Ada Lovell",
      caller_number: "+15550100201",
      external_url: service.callNodeUrl,
    });
    const toast = await h.waitFor(() => h.findWindow("Incoming call"), "the toast");
    await h.waitFor(() => h.isMapped(toast), "the toast to be shown");
    return await settledPss(program.pid);
  } finally {
    await program.kill("SIGTERM");
    home.remove();
  }
}

const service = await h.startStandIn({ flags: { enable_desktop_ring_toast: true } });
try {
  const control = h.controlApi(service.url);
  const bare = await bareWindowPss(h);
  const signIn = await signInPage(control);
  const signedIn = await signedInWithToast(control, service);
  const ratio = (mb, target) => {
    const value = Math.round((mb / bare.mb) * 100) / 100;
    return { ratio: value, target, withinTarget: value <= target };
  };
  console.log(
    JSON.stringify(
      {
        totalPssMb: { bareWindow: bare.mb, signInPage: signIn.mb, signedInWithToast: signedIn.mb },
        processes: { bareWindow: bare.processes, signInPage: signIn.processes, signedInWithToast: signedIn.processes },
        againstBareWindow: {
          signInPage: ratio(signIn.mb, TARGETS.signInPage),
          signedInWithToast: ratio(signedIn.mb, TARGETS.signedInWithToast),
        },
      },
      null,
      2,
    ),
  );
} finally {
  await service.stop();
}
