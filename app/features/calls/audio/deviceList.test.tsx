import { act, renderHook } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { AudioDevices } from "./audioDevices";
import { defaultAudioPrefs } from "./audioPrefs";
import { deviceEntries, namesListed, selectedDevice, settingsDeviceOptions } from "./deviceList";
import { useAudioDevices } from "./useAudioDevices";

const device = (kind: string, deviceId: string, label = "") => ({ kind, deviceId, label, groupId: "" }) as MediaDeviceInfo;

describe("device lists", () => {
  const devices = [
    device("audioinput", "default", "Default"),
    device("audioinput", "communications", "Communications"),
    device("audioinput", "a"),
    device("audioinput", "b", "USB mic"),
    device("audiooutput", "s1"),
    device("videoinput", "cam", "Camera"),
  ];

  it("leave out the system aliases and name unlabelled devices by their place", () => {
    expect(deviceEntries(devices, "audioinput")).toEqual([
      { id: "a", name: "Microphone 1" },
      { id: "b", name: "USB mic" },
    ]);
    expect(deviceEntries(devices, "audiooutput")).toEqual([{ id: "s1", name: "Speaker 1" }]);
  });

  it.each([
    [[device("audioinput", "a")], false],
    [[device("audioinput", "a", "Mic")], true],
    [[device("audiooutput", "s", "Speaker")], false],
  ])("names are listed only when a microphone has a label (%#)", (list, listed) => expect(namesListed(list)).toBe(listed));

  it.each([
    ["b", "b"],
    ["gone", "a"],
    [null, "a"],
  ])("stored %s selects %s", (stored, selected) => expect(selectedDevice(deviceEntries(devices, "audioinput"), stored)).toBe(selected));
});

describe("the device-list hook", () => {
  function media(initial: MediaDeviceInfo[]) {
    let list = initial;
    const target = new EventTarget();
    const track = { stop: vi.fn() };
    return {
      setList: (next: MediaDeviceInfo[]) => (list = next),
      fire: () => target.dispatchEvent(new Event("devicechange")),
      track,
      api: {
        enumerateDevices: vi.fn(async () => list),
        getUserMedia: vi.fn(async () => ({ getTracks: () => [track] }) as unknown as MediaStream),
        addEventListener: target.addEventListener.bind(target),
        removeEventListener: target.removeEventListener.bind(target),
      } as unknown as MediaDevices,
    };
  }

  const manager = () => new AudioDevices({ storage: null, getUserMedia: vi.fn(), defaults: defaultAudioPrefs(false), supportsSinkSelection: () => true });

  it("lists on start and again on every devicechange", async () => {
    const m = media([device("audioinput", "a", "Mic A")]);
    const { result } = renderHook(() => useAudioDevices(manager(), m.api));
    await act(async () => undefined);
    expect(result.current.mics).toEqual([{ id: "a", name: "Mic A" }]);
    m.setList([device("audioinput", "a", "Mic A"), device("audioinput", "b", "Mic B")]);
    await act(async () => m.fire());
    expect(result.current.mics.map((d) => d.id)).toEqual(["a", "b"]);
  });

  it("reveals names by opening the microphone briefly, then stops its tracks", async () => {
    const m = media([device("audioinput", "a")]);
    const { result } = renderHook(() => useAudioDevices(manager(), m.api));
    await act(async () => undefined);
    expect(result.current.listed).toBe(false);
    m.setList([device("audioinput", "a", "Named mic")]);
    await act(() => result.current.revealNames());
    expect(result.current.listed).toBe(true);
    expect(m.track.stop).toHaveBeenCalled();
  });

  it("a refused microphone leaves the names hidden without an error", async () => {
    const m = media([device("audioinput", "a")]);
    vi.mocked(m.api.getUserMedia).mockRejectedValueOnce(new Error("NotAllowedError"));
    const { result } = renderHook(() => useAudioDevices(manager(), m.api));
    await act(() => result.current.revealNames());
    expect(result.current.listed).toBe(false);
  });

  it("follows the preferences as they change", async () => {
    const mgr = manager();
    const { result } = renderHook(() => useAudioDevices(mgr, media([]).api));
    act(() => result.current.setMic("b"));
    expect(result.current.prefs.micId).toBe("b");
    expect(result.current.supportsSpeaker).toBe(true);
  });
});

describe("the page's manager", () => {
  it("goes back to the defaults at sign-out", async () => {
    const { audioDevices } = await import("./audioDevices");
    const { resetRegisteredStores } = await import("../../../lib/stores/sign-out-reset");
    const shared = audioDevices();
    shared.setMic("usb");
    shared.setRingSound(false);
    resetRegisteredStores();
    expect(shared.getPrefs()).toMatchObject({ micId: null, ringSound: true });
  });
});

describe("the settings device menu", () => {
  const entries = [{ id: "m1", name: "Desk mic" }];
  it.each<[string | null, boolean, string[]]>([
    [null, false, ["System default", "Desk mic"]],
    ["m1", true, ["System default", "Desk mic"]],
    ["gone", false, ["System default", "Desk mic", "Saved microphone"]],
    ["gone", true, ["System default", "Desk mic", "Saved microphone (not connected)"]],
  ])("stored %s, names listed %s", (stored, listed, names) => {
    expect(settingsDeviceOptions(entries, stored, "microphone", listed).map((e) => e.name)).toEqual(names);
  });
});
