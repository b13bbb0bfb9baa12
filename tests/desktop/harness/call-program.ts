import { callNetwork } from "./call-network";
import { controlApi, type ControlApi, type StandInCall } from "./control";
import { lastConnection, ringListenerConnection } from "./listener";
import { sayingPagesStack } from "./pages-stack";
import type { PrivateHome } from "./private-home";
import { launchProgram, type RunningProgram } from "./program";
import { startPulse, type PrivatePulse, type PulseOptions } from "./pulse";
import { signedInHome } from "./signed-in-home";
import { startStandIn, type StandIn } from "./stand-in";
import { TOAST_ACCEPT_AT, toastOffersRing } from "./toast";
import { waitFor } from "./wait";
import { clickAt, findWindow, isMapped } from "./x11";

/** The real program signed in and taking calls on a private PulseAudio daemon, against the stand-in. */
export interface CallProgram {
  service: StandIn;
  control: ControlApi;
  home: PrivateHome;
  pulse: PrivatePulse;
  program: RunningProgram;
  mainWindow: number;
  /** The stand-in's latest call. */
  latestCall(): Promise<StandInCall | undefined>;
  /** Pushes a ring from the stand-in's far end and presses Accept in its toast once the toast has painted. */
  ringAndAccept(ring: { ringId: string; callerName: string; callerNumber: string }): Promise<void>;
  stop(): Promise<void>;
}

/**
 * Starts the call network, the daemon, the stand-in (with the ring toast on)
 * and the program at login, and waits for its main window and its ring
 * listener to have signed in.
 */
export async function startCallProgram(
  pulseOptions: PulseOptions = {},
  /** What the daemon needs before the program starts (a speaker plugged in as the default). */
  beforeLaunch?: (pulse: PrivatePulse) => Promise<unknown>,
  /** The program's environment beside the daemon's. */
  programEnv: Record<string, string> = {},
): Promise<CallProgram> {
  // What has started so far, ended last first, also when a later step fails.
  const started: Array<() => unknown> = [];
  const stop = async () => {
    for (const end of started.splice(0).reverse()) await end();
  };
  try {
    await callNetwork();
    const pulse = await startPulse(pulseOptions);
    started.push(() => pulse.stop());
    await beforeLaunch?.(pulse);
    const service = await startStandIn({ flags: { enable_desktop_ring_toast: true } });
    started.push(() => service.stop());
    const control = controlApi(service.url);
    const { home, token } = await signedInHome(control);
    started.push(() => home.remove());
    const before = lastConnection(await control.socketFrames());
    const withPulse: PrivateHome = { ...home, env: () => ({ ...home.env(), ...pulse.env, ...programEnv }) };
    const program = launchProgram(withPulse, ["--autostart"]);
    started.push(() => program.kill());
    const mainWindow = await waitFor(() => findWindow("Quillmere"), "the main window");
    await waitFor(async () => ringListenerConnection(await control.socketFrames(), token, before), "the ring listener to authenticate", {
      timeoutMs: 30_000,
    });
    return {
      service,
      control,
      home,
      pulse,
      program,
      mainWindow,
      latestCall: async () => (await control.calls()).at(-1),
      // A failure says where the pages stood (a page that takes no press).
      ringAndAccept: ({ ringId, callerName, callerNumber }) =>
        sayingPagesStack(program.pid, async () => {
          await control.push({ type: "incoming_ring", ring_id: ringId, caller_name: callerName, caller_number: callerNumber, external_url: service.callNodeUrl });
          const toast = await waitFor(() => findWindow("Incoming call"), "the toast window");
          await waitFor(() => isMapped(toast), "the toast to be mapped");
          await toastOffersRing(toast);
          // Accept hides the toast at once. A click the window system lost
          // under load (the toast still shown long after it) is pressed again,
          // at most twice more.
          for (let press = 0; press < 3; press += 1) {
            await clickAt(toast, TOAST_ACCEPT_AT.x, TOAST_ACCEPT_AT.y);
            const hidden = await waitFor(async () => !(await isMapped(toast)), "the toast to hide after Accept", { timeoutMs: 10_000, intervalMs: 100 }).then(
              () => true,
              () => false,
            );
            if (hidden) return;
            // Said in the run's output: a press that did nothing is a fault to find.
            console.warn(`ring ${ringId}: the toast was still shown 10 s after press ${press + 1} of Accept`);
          }
          throw new Error("the toast stayed on screen after three presses of Accept");
        }),
      stop,
    };
  } catch (error) {
    await stop();
    throw error;
  }
}
