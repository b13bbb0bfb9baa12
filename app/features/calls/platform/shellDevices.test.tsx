import { act, renderHook } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
const warn = vi.fn();
vi.mock("../../../lib/log", () => ({ logger: { child: () => ({ info: vi.fn(), warn, error: vi.fn(), debug: vi.fn() }) } }));
const { AudioDevices } = await import("../audio/audioDevices");
const { defaultAudioPrefs } = await import("../audio/audioPrefs");
const { selectedDevice } = await import("../audio/deviceList");
const { useAudioDevices, useInputLevel } = await import("../audio/useAudioDevices");
const { createShellDevices } = await import("./shellDevices");
const { createShellPlatform } = await import("./shellPlatform");
const { shellMic } = await import("./shellMic");
const { fakeBridge } = await import("../testing/fakeShellBridge");
import type { LegHandlers } from "../engine/types";
import type { ShellAudioDevice } from "./shellBridge";

const mic = (deviceId: string, label: string, isDefault = false): ShellAudioDevice => ({ deviceId, label, kind: "audioinput", isDefault });
const speaker = (deviceId: string, label: string, isDefault = false): ShellAudioDevice => ({ deviceId, label, kind: "audiooutput", isDefault });

const DESK = mic("alsa_input.desk", "Desk microphone");
const HEADSET = mic("alsa_input.headset", "Headset microphone", true);
const SPEAKERS = speaker("alsa_output.speakers", "Speakers", true);
const USB = speaker("alsa_output.usb", "");

const ALL_ON = { noiseSuppression: true, echoCancellation: true, autoGainControl: true };

const flush = () => new Promise((resolve) => setTimeout(resolve, 0));

function handlers(): LegHandlers {
  return { onIceCandidate: vi.fn(), onRemoteStream: vi.fn(), onConnectionStateChange: vi.fn(), onOutputStalled: vi.fn(), onError: vi.fn() };
}

// The shell with a device list the test changes, its devices on the page,
// and the page's audio manager (no AudioContext of its own allowed: the
// shell measures the microphone).
function shell(initial: ShellAudioDevice[] = [DESK, HEADSET, SPEAKERS, USB]) {
  let list = initial;
  const fake = fakeBridge({
    call_devices: () => list,
    call_support: () => ({ available: true, missing: [] }),
    call_leg_open: () => ({ legId: "leg-1" }),
    call_leg_attach_mic: (args) => {
      if (args.deviceId && !list.some((d) => d.kind === "audioinput" && d.deviceId === args.deviceId)) {
        throw new Error(`no microphone ${String(args.deviceId)}`);
      }
      return null;
    },
  });
  const devices = createShellDevices(fake.bridge);
  const createAudioContext = vi.fn(() => {
    throw new Error("the page's meter has no business here");
  });
  const manager = new AudioDevices({ storage: null, getUserMedia: vi.fn(), defaults: defaultAudioPrefs(false), createAudioContext, supportsSinkSelection: () => false });
  const change = (next: ShellAudioDevice[]) => {
    list = next;
    fake.emit("call-devices", { devices: next });
  };
  const args = (command: string) => fake.calls.filter((c) => c.command === command).map((c) => c.args);
  // The shell's list changes before the page hears of it.
  const unplugSilently = (next: ShellAudioDevice[]) => void (list = next);
  return { fake, devices, manager, change, unplugSilently, args, createAudioContext };
}

// A call in the shell whose leg has its microphone on, announced to the manager.
async function inCall(s: ReturnType<typeof shell>) {
  const platform = createShellPlatform(vi.fn(), s.fake.bridge, { micDevice: () => s.manager.getPrefs().micId, speakerDevice: () => s.manager.getPrefs().speakerId, devices: s.manager }, s.devices);
  await platform.ready;
  await flush();
  const leg = platform.createCallLeg(handlers(), "call-1");
  leg.open([]);
  // The offer stays unanswered: a closed leg refuses it.
  leg.createOffer().catch(() => undefined);
  await flush();
  s.fake.leg({ event: "mic", attached: true });
  return leg;
}

describe("the shell's devices in the menus", () => {
  it("lists the shell's devices with their names, the default first, and offers the speaker", async () => {
    const s = shell();
    const { result } = renderHook(() => useAudioDevices(s.manager, s.devices));
    await act(flush);
    expect(result.current.mics).toEqual([
      { id: "alsa_input.headset", name: "Headset microphone" },
      { id: "alsa_input.desk", name: "Desk microphone" },
    ]);
    expect(result.current.speakers).toEqual([
      { id: "alsa_output.speakers", name: "Speakers" },
      { id: "alsa_output.usb", name: "Speaker 2" },
    ]);
    // Names need no reveal through the page's microphone, and the shell routes the speaker.
    expect(result.current.listed).toBe(true);
    expect(result.current.supportsSpeaker).toBe(true);
    await act(() => result.current.revealNames());
    expect(s.fake.commands()).toEqual(["call_devices"]);
  });

  it("follows the shell's device changes; a chosen device the shell no longer lists selects the default", async () => {
    const s = shell();
    s.manager.setMic("alsa_input.desk");
    const { result } = renderHook(() => useAudioDevices(s.manager, s.devices));
    await act(flush);
    expect(selectedDevice(result.current.mics, result.current.prefs.micId)).toBe("alsa_input.desk");
    const usbMic = mic("usb_mic", "USB microphone");
    act(() => s.change([HEADSET, usbMic, SPEAKERS]));
    expect(result.current.mics.map((m) => m.id)).toEqual(["alsa_input.headset", "usb_mic"]);
    expect(result.current.speakers.map((m) => m.id)).toEqual(["alsa_output.speakers"]);
    expect(selectedDevice(result.current.mics, result.current.prefs.micId)).toBe("alsa_input.headset");
    // Ill-formed entries of a list are left out; no list at all is an empty one.
    act(() => s.fake.emit("call-devices", { devices: [usbMic, { deviceId: 7 }, { kind: "audioinput" }] }));
    expect(result.current.mics.map((m) => m.id)).toEqual(["usb_mic"]);
    act(() => s.fake.emit("call-devices", {}));
    expect(result.current.mics).toEqual([]);
  });
});

describe("devices chosen during a shell call", () => {
  it.each<{ name: string; choose: (m: InstanceType<typeof AudioDevices>) => void | Promise<void>; command: string; args: Record<string, unknown> | null; warned?: boolean }>([
    { name: "another microphone is swapped onto the call", choose: (m) => m.setMic("alsa_input.desk"), command: "call_leg_attach_mic", args: { legId: "leg-1", deviceId: "alsa_input.desk", processing: ALL_ON } },
    { name: "the system default microphone", choose: async (m) => {
        m.setMic("alsa_input.desk");
        await m.queueInputUpdate();
        m.setMic(null);
      }, command: "call_leg_attach_mic", args: { legId: "leg-1", deviceId: null, processing: ALL_ON } },
    { name: "a microphone the shell does not list means the default", choose: (m) => m.setMic("webkit-hashed-id"), command: "call_leg_attach_mic", args: null, warned: true },
    { name: "another speaker", choose: (m) => m.setSpeaker("alsa_output.usb"), command: "call_leg_set_output", args: { legId: "leg-1", deviceId: "alsa_output.usb" } },
    { name: "a speaker the shell does not list means the default, which it already plays on", choose: (m) => m.setSpeaker("gone"), command: "call_leg_set_output", args: null },
    { name: "a processing switch keeps the shell's microphone", choose: (m) => m.setProcessing({ noiseSuppression: false }), command: "call_leg_attach_mic", args: null },
    { name: "a processing switch reaches the shell's microphone", choose: (m) => m.setProcessing({ noiseSuppression: false }), command: "call_leg_set_processing", args: { legId: "leg-1", processing: { ...ALL_ON, noiseSuppression: false } } },
  ])("$name", async ({ choose, command, args, warned }) => {
    warn.mockClear();
    const s = shell();
    await inCall(s);
    const before = s.args(command).length;
    await choose(s.manager);
    await s.manager.queueInputUpdate();
    await flush();
    const sent = s.args(command).slice(before);
    expect(sent.at(-1) ?? null).toEqual(args);
    expect(warn.mock.calls.some(([message]) => message === "Chosen microphone not connected, using the default")).toBe(!!warned);
  });

  it("a microphone unplugged just before it is chosen falls back to the default", async () => {
    warn.mockClear();
    const s = shell();
    s.manager.setMic("alsa_input.headset");
    await inCall(s);
    expect(s.args("call_leg_create_offer")).toEqual([{ legId: "leg-1", mic: true, deviceId: "alsa_input.headset" }]);
    // The page still lists it; the shell has lost it and refuses.
    s.unplugSilently([HEADSET, SPEAKERS]);
    s.manager.setMic("alsa_input.desk");
    await flush();
    expect(s.args("call_leg_attach_mic").map((a) => a.deviceId)).toEqual(["alsa_input.desk", null]);
    expect(warn).toHaveBeenCalledWith("Chosen microphone not connected, using the default");
  });

  it("the call's leg leaves the manager when it closes: nothing is swapped after the call", async () => {
    const s = shell();
    const leg = await inCall(s);
    leg.close();
    s.manager.setMic("alsa_input.desk");
    s.manager.setSpeaker("alsa_output.usb");
    await s.manager.queueInputUpdate();
    expect(s.args("call_leg_attach_mic")).toEqual([]);
    expect(s.args("call_leg_set_output")).toEqual([]);
  });
});

describe("the processing switches during a call in the shell", () => {
  it("a switch toggled while the call is connected reaches the leg with the new switches, each time", async () => {
    const s = shell();
    const platform = createShellPlatform(
      vi.fn(),
      s.fake.bridge,
      { micDevice: () => s.manager.getPrefs().micId, processing: () => s.manager.getPrefs(), devices: s.manager },
      s.devices,
    );
    await platform.ready;
    const h = handlers();
    const leg = platform.createCallLeg(h, "call-1");
    leg.open([]);
    leg.createOffer().catch(() => undefined);
    await flush();
    s.fake.leg({ event: "offer", sdp: "v=0" });
    s.fake.leg({ event: "mic", attached: true });
    s.fake.leg({ event: "connection-state", state: "connected" });
    expect(s.args("call_leg_create_offer")).toEqual([{ legId: "leg-1", mic: true, deviceId: null, processing: ALL_ON }]);

    // What the call's audio menu does with each switch.
    s.manager.setProcessing({ echoCancellation: false });
    await s.manager.queueInputUpdate();
    s.manager.setProcessing({ noiseSuppression: false, autoGainControl: false });
    await s.manager.queueInputUpdate();
    s.manager.setProcessing({ echoCancellation: true });
    await s.manager.queueInputUpdate();
    expect(s.args("call_leg_set_processing")).toEqual([
      { legId: "leg-1", processing: { noiseSuppression: true, echoCancellation: false, autoGainControl: true } },
      { legId: "leg-1", processing: { noiseSuppression: false, echoCancellation: false, autoGainControl: false } },
      { legId: "leg-1", processing: { noiseSuppression: false, echoCancellation: true, autoGainControl: false } },
    ]);
    // Switching keeps the microphone: nothing is swapped, the call goes on.
    expect(s.args("call_leg_attach_mic")).toEqual([]);
    expect(h.onError).not.toHaveBeenCalled();
  });
});

describe("the live level of the shell's microphone", () => {
  it("shows the levels the shell measures while the microphone is on, then an empty bar", async () => {
    const s = shell();
    // Before the call the manager's own meter is tried (and fails here, harmlessly); not after.
    const { result } = renderHook(() => useInputLevel(s.manager));
    const leg = await inCall(s);
    s.createAudioContext.mockClear();
    const level = (value: number, legId = "leg-1") => act(() => s.fake.emit("call-leg", { legId, event: "mic-level", level: value }));
    level(0.42);
    expect(result.current).toBe(0.42);
    // Another leg's level is none of this call's.
    level(0.9, "leg-2");
    expect(result.current).toBe(0.42);
    act(() => s.fake.leg({ event: "mic", attached: false }));
    expect(result.current).toBe(0);
    act(() => s.fake.leg({ event: "mic", attached: true }));
    level(0.3);
    expect(result.current).toBe(0.3);
    act(() => leg.close());
    expect(result.current).toBe(0);
    level(0.8);
    expect(result.current).toBe(0);
    expect(s.createAudioContext).not.toHaveBeenCalled();
  });

  it("a meter opened before the microphone is on follows the call once it is", async () => {
    const s = shell();
    const seen: number[] = [];
    // No call yet: the manager's own meter is tried (and fails here, harmlessly).
    const stop = s.manager.observeLevel((v) => seen.push(v));
    await inCall(s);
    s.fake.leg({ event: "mic-level", level: 0.5 });
    stop();
    s.fake.leg({ event: "mic-level", level: 0.7 });
    expect(seen).toEqual([0.5]);
  });
});

describe("the microphone check in the shell", () => {
  it.each<{ name: string; reply: () => unknown; code: string | null }>([
    { name: "a listed microphone passes", reply: () => [DESK, SPEAKERS], code: null },
    { name: "speakers only: no microphone", reply: () => [SPEAKERS], code: "mic_missing" },
    { name: "no list", reply: () => null, code: "mic_missing" },
    {
      name: "a shell that cannot answer: the microphone could not be started",
      reply: () => {
        throw new Error("Command call_devices not found");
      },
      code: "mic_unavailable",
    },
  ])("$name", async ({ reply, code }) => {
    const fake = fakeBridge({ call_devices: reply });
    const check = shellMic(createShellDevices(fake.bridge));
    await expect(check.permission()).resolves.toBe("granted");
    const result = await check.request();
    expect(result?.code ?? null).toBe(code);
  });

  it.each<{ name: string; answers: unknown[]; code: string | null; asked: number }>([
    { name: "a microphone listed at once: asked once", answers: [[DESK]], code: null, asked: 1 },
    { name: "none listed, then the sound server came: the microphone passes", answers: [[SPEAKERS], [DESK, SPEAKERS]], code: null, asked: 2 },
    { name: "none listed twice: no microphone", answers: [[], []], code: "mic_missing", asked: 2 },
  ])("$name", async ({ answers, code, asked }) => {
    const replies = [...answers];
    const fake = fakeBridge({ call_devices: () => replies.shift() ?? [] });
    const result = await shellMic(createShellDevices(fake.bridge)).request();
    expect(result?.code ?? null).toBe(code);
    expect(fake.commands().filter((c) => c === "call_devices")).toHaveLength(asked);
  });
});
