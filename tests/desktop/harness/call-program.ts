import { callNetwork } from "./call-network";
import { controlApi, type ControlApi, type StandInCall } from "./control";
import { lastConnection, ringListenerConnection } from "./listener";
import type { PrivateHome } from "./private-home";
import { launchProgram, type RunningProgram } from "./program";
import { startPulse, type PrivatePulse, type PulseOptions } from "./pulse";
import { signedInHome } from "./signed-in-home";
import { startStandIn, type StandIn } from "./stand-in";
import { waitFor } from "./wait";
import { findWindow } from "./x11";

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
    const withPulse: PrivateHome = { ...home, env: () => ({ ...home.env(), ...pulse.env }) };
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
      stop,
    };
  } catch (error) {
    await stop();
    throw error;
  }
}
