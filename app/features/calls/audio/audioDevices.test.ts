import { describe, expect, it, vi } from "vitest";

const warn = vi.fn();
const error = vi.fn();
vi.mock("../../../lib/log", () => ({ logger: { child: () => ({ info: vi.fn(), warn, error, debug: vi.fn() }) } }));

const { AudioDevices } = await import("./audioDevices");
const { AUDIO_PREFS_KEY, defaultAudioPrefs, loadAudioPrefs } = await import("./audioPrefs");
import type { ActiveCallHooks } from "./audioDevices";

function memoryStorage(initial: Record<string, string> = {}): Storage {
  const data = new Map(Object.entries(initial));
  return {
    getItem: (k: string) => data.get(k) ?? null,
    setItem: (k: string, v: string) => void data.set(k, v),
    removeItem: (k: string) => void data.delete(k),
    clear: () => data.clear(),
    key: () => null,
    get length() {
      return data.size;
    },
  };
}

function overconstrained() {
  return Object.assign(new Error("no such device"), { name: "OverconstrainedError" });
}

class FakeTrack extends EventTarget {
  end() {
    this.dispatchEvent(new Event("ended"));
  }
}

function fakeStream(track = new FakeTrack()) {
  return { getAudioTracks: () => [track], getTracks: () => [track] } as unknown as MediaStream;
}

function manager(options: { stored?: Record<string, string>; connected?: string[] } = {}) {
  const connected = new Set(options.connected ?? []);
  const getUserMedia = vi.fn(async (constraints: MediaStreamConstraints) => {
    const audio = constraints.audio as MediaTrackConstraints;
    const wanted = (audio.deviceId as { exact?: string } | undefined)?.exact;
    if (wanted && !connected.has(wanted)) throw overconstrained();
    return fakeStream();
  });
  const storage = memoryStorage(options.stored);
  const devices = new AudioDevices({ storage, getUserMedia, defaults: defaultAudioPrefs(false) });
  return { devices, getUserMedia, storage, connected };
}

describe("audio preferences", () => {
  it.each([
    ["missing", undefined, {}],
    ["unreadable", "{nope", {}],
    ["an array", "[1]", {}],
    ["partial", JSON.stringify({ micId: "abc" }), { micId: "abc" }],
    ["wrong types ignored", JSON.stringify({ ringSound: "no", speakerId: 4 }), {}],
  ])("%s stored value loads over the defaults", (_, raw, expected) => {
    const storage = memoryStorage(raw === undefined ? {} : { [AUDIO_PREFS_KEY]: raw });
    expect(loadAudioPrefs(storage, defaultAudioPrefs(false))).toEqual({ ...defaultAudioPrefs(false), ...expected });
  });

  it.each([
    [true, false],
    [false, true],
  ])("in the macOS shell (%s) ring sound defaults to %s", (mac, ring) => expect(defaultAudioPrefs(mac).ringSound).toBe(ring));

  it("stores changes, keeps them in memory when storage fails, and reset brings back the defaults without writing", () => {
    const { devices, storage } = manager();
    const seen: unknown[] = [];
    devices.subscribe((p) => seen.push(p.ringSound));
    devices.setRingSound(false);
    expect(JSON.parse(storage.getItem(AUDIO_PREFS_KEY)!)).toMatchObject({ ringSound: false });
    storage.setItem = () => {
      throw new Error("quota");
    };
    devices.setSpeaker("spk-2");
    expect(devices.getPrefs().speakerId).toBe("spk-2");
    expect(error).toHaveBeenCalledWith(expect.anything(), "Failed to persist audio prefs");
    devices.reset();
    expect(devices.getPrefs()).toEqual(defaultAudioPrefs(false));
    expect(seen).toEqual([false, false, true]);
  });
});

describe("the chosen microphone", () => {
  it("opens the chosen microphone, or the default with a warning when it is gone", async () => {
    const { devices, getUserMedia, connected } = manager({ stored: { [AUDIO_PREFS_KEY]: JSON.stringify({ micId: "usb" }) }, connected: ["usb"] });
    await devices.openMic();
    expect(getUserMedia).toHaveBeenLastCalledWith(expect.objectContaining({ audio: expect.objectContaining({ deviceId: { exact: "usb" } }) }));
    connected.delete("usb");
    warn.mockClear();
    await devices.openMic();
    expect(getUserMedia).toHaveBeenCalledTimes(3);
    expect((getUserMedia.mock.calls[2]![0].audio as MediaTrackConstraints).deviceId).toBeUndefined();
    expect(warn).toHaveBeenCalledWith("Chosen microphone not connected, using the default");
  });

  it("raises other failures and does not retry without a chosen microphone", async () => {
    const { devices, getUserMedia } = manager();
    getUserMedia.mockRejectedValueOnce(overconstrained());
    await expect(devices.openMic()).rejects.toMatchObject({ name: "OverconstrainedError" });
    expect(getUserMedia).toHaveBeenCalledTimes(1);
  });

  it("a microphone unplugged during a call falls back to the default for the call", async () => {
    const { devices } = manager();
    const applied: (MediaTrackConstraints["deviceId"] | undefined)[] = [];
    const hooks: ActiveCallHooks = {
      applyInputConstraints: vi.fn(async (c: MediaTrackConstraints) => {
        applied.push(c.deviceId);
        if (c.deviceId) throw overconstrained();
      }),
      setOutputDevice: vi.fn(),
      getLocalStream: () => fakeStream(),
    };
    devices.registerActive(hooks);
    warn.mockClear();
    devices.setMic("gone");
    await devices.queueInputUpdate();
    expect(applied.slice(0, 2)).toEqual([{ exact: "gone" }, undefined]);
    expect(warn).toHaveBeenCalledWith("Chosen microphone not connected, using the default");
  });
});

describe("input updates", () => {
  it("run one after another, each after the previous settled, even a failed one", async () => {
    const { devices } = manager({ connected: ["a", "b"] });
    const order: string[] = [];
    let release!: () => void;
    const first = new Promise<void>((resolve) => (release = resolve));
    let calls = 0;
    const hooks: ActiveCallHooks = {
      applyInputConstraints: async (c) => {
        const id = (c.deviceId as { exact: string } | undefined)?.exact ?? "default";
        calls += 1;
        order.push(`start ${id}`);
        if (calls === 1) {
          await first;
          order.push(`fail ${id}`);
          throw new Error("NotReadableError");
        }
        order.push(`done ${id}`);
      },
      setOutputDevice: vi.fn(),
      getLocalStream: () => null,
    };
    devices.registerActive(hooks);
    devices.setMic("a");
    await Promise.resolve();
    await Promise.resolve();
    expect(order).toEqual(["start a"]);
    devices.setMic("b");
    const last = devices.queueInputUpdate();
    await Promise.resolve();
    expect(order).toEqual(["start a"]);
    release();
    await last;
    expect(order).toEqual(["start a", "fail a", "start b", "done b", "start b", "done b"]);
    expect(error).toHaveBeenCalledWith(expect.anything(), "Failed to apply audio input constraints");
  });

  it("reopen the microphone when the call's track ends, once per track, and not after the call", async () => {
    const { devices } = manager();
    const track = new FakeTrack();
    const apply = vi.fn(async () => undefined);
    const hooks: ActiveCallHooks = { applyInputConstraints: apply, setOutputDevice: vi.fn(), getLocalStream: () => fakeStream(track) };
    devices.registerActive(hooks);
    warn.mockClear();
    track.end();
    await devices.queueInputUpdate();
    expect(warn).toHaveBeenCalledWith("Microphone went away mid-call, reopening");
    expect(apply).toHaveBeenCalledTimes(2);
    track.end();
    await devices.queueInputUpdate();
    expect(apply).toHaveBeenCalledTimes(3);

    const later = new FakeTrack();
    const next: ActiveCallHooks = { ...hooks, getLocalStream: () => fakeStream(later) };
    devices.registerActive(next);
    devices.clearActive(next);
    apply.mockClear();
    later.end();
    await devices.queueInputUpdate();
    expect(apply).not.toHaveBeenCalled();
  });

  it("route a newly registered call to the preferred speaker and follow speaker changes", () => {
    const { devices } = manager();
    devices.setSpeaker("spk");
    const hooks: ActiveCallHooks = { applyInputConstraints: vi.fn(), setOutputDevice: vi.fn(), getLocalStream: () => null };
    devices.registerActive(hooks);
    devices.setSpeaker(null);
    expect(vi.mocked(hooks.setOutputDevice).mock.calls).toEqual([["spk"], [""]]);
  });
});
