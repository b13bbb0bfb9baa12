import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

const warn = vi.fn();
vi.mock("../../../lib/log", () => ({ logger: { child: () => ({ info: vi.fn(), warn, error: vi.fn(), debug: vi.fn() }) } }));
vi.mock("../../../lib/db/tables/ringTones", () => ({ getDefaultRingToneUrl: vi.fn(async () => null) }));

const { createInboundRingTone } = await import("./inboundRingTone");
const { createKeypadTone, KEYPAD_TONE_MS } = await import("./keypadTone");
const { endToneFor, ringbackWanted } = await import("./callToneRules");
const { createCallTones } = await import("./callTones");
const { installAutoplayUnlock } = await import("./autoplayUnlock");
const { renderSegments, SOUND_RATE, SOUND_SEGMENTS, silentWavUrl, wavBytes } = await import("./sounds");
import type { Ringtone } from "./ringtone";
import type { CallTones } from "./callTones";

const flush = async () => {
  for (let i = 0; i < 5; i++) await Promise.resolve();
};

function fakeRingtone(url: string | null, play: () => Promise<void> = async () => undefined) {
  const calls: string[] = [];
  const ringtone: Ringtone = {
    urlFor: vi.fn(async () => url),
    loop: vi.fn(async (u: string) => {
      calls.push(`loop ${u}`);
      return play();
    }),
    playOnce: vi.fn(async () => undefined),
    stop: vi.fn(() => void calls.push("stop")),
    element: () => ({}) as HTMLAudioElement,
  };
  return { ringtone, calls };
}

beforeEach(() => warn.mockClear());

describe("the inbound ring tone", () => {
  it("loops while ringing with sound on, stops when ringing ends or sound goes off", async () => {
    const { ringtone, calls } = fakeRingtone("/tone.mp3");
    const tone = createInboundRingTone(ringtone);
    tone.update({ ringing: true, soundOn: true });
    await flush();
    tone.update({ ringing: true, soundOn: true });
    await flush();
    expect(calls).toEqual(["loop /tone.mp3"]);
    tone.update({ ringing: true, soundOn: false });
    tone.update({ ringing: false, soundOn: false });
    expect(calls).toEqual(["loop /tone.mp3", "stop"]);
  });

  it("stays quiet with ring sound off", async () => {
    const { ringtone, calls } = fakeRingtone("/tone.mp3");
    createInboundRingTone(ringtone).update({ ringing: true, soundOn: false });
    await flush();
    expect(calls).toEqual([]);
  });

  it("silencing lasts until ringing ends; the next ringing sounds again", async () => {
    const { ringtone, calls } = fakeRingtone("/tone.mp3");
    const tone = createInboundRingTone(ringtone);
    tone.update({ ringing: true, soundOn: true });
    await flush();
    tone.silence();
    tone.update({ ringing: true, soundOn: true });
    await flush();
    expect(calls).toEqual(["loop /tone.mp3", "stop"]);
    tone.update({ ringing: false, soundOn: true });
    tone.update({ ringing: true, soundOn: true });
    await flush();
    expect(calls).toEqual(["loop /tone.mp3", "stop", "loop /tone.mp3"]);
  });

  it("a silence before the tone's URL is known keeps it from starting", async () => {
    const { ringtone, calls } = fakeRingtone("/tone.mp3");
    const tone = createInboundRingTone(ringtone);
    tone.update({ ringing: true, soundOn: true });
    tone.silence();
    await flush();
    expect(calls).toEqual(["stop"]);
  });

  it("without a synced tone, warns once per ringing period", async () => {
    const { ringtone, calls } = fakeRingtone(null);
    const tone = createInboundRingTone(ringtone);
    tone.update({ ringing: true, soundOn: true });
    await flush();
    // Sound toggled within the same ringing: no second warning.
    tone.update({ ringing: true, soundOn: false });
    tone.update({ ringing: true, soundOn: true });
    await flush();
    expect(warn.mock.calls.filter(([m]) => m === "no ring_tone synced for platform — inbound ring will be silent")).toHaveLength(1);
    tone.update({ ringing: false, soundOn: true });
    tone.update({ ringing: true, soundOn: true });
    await flush();
    expect(warn.mock.calls.filter(([m]) => m === "no ring_tone synced for platform — inbound ring will be silent")).toHaveLength(2);
    expect(calls.filter((c) => c.startsWith("loop"))).toEqual([]);
  });

  it("a ring that found no tone starts it once the tones sync, only while it still rings", async () => {
    let url: string | null = null;
    const { ringtone, calls } = fakeRingtone(null);
    ringtone.urlFor = vi.fn(async () => url);
    const tone = createInboundRingTone(ringtone);
    tone.update({ ringing: true, soundOn: true });
    await flush();
    expect(calls).toEqual([]);
    url = "/tone.mp3";
    tone.tonesChanged();
    await flush();
    expect(calls).toEqual(["loop /tone.mp3"]);
    // Already sounding: a later change of the tones starts nothing more.
    tone.tonesChanged();
    await flush();
    expect(calls).toEqual(["loop /tone.mp3"]);

    // Ended, silenced or muted before the tones came: nothing starts.
    for (const quiet of [(t: typeof tone) => t.update({ ringing: false, soundOn: true }), (t: typeof tone) => t.silence(), (t: typeof tone) => t.update({ ringing: true, soundOn: false })]) {
      url = null;
      const other = fakeRingtone(null);
      other.ringtone.urlFor = vi.fn(async () => url);
      const t = createInboundRingTone(other.ringtone);
      t.update({ ringing: true, soundOn: true });
      await flush();
      quiet(t);
      url = "/tone.mp3";
      t.tonesChanged();
      await flush();
      expect(other.calls.filter((c) => c.startsWith("loop"))).toEqual([]);
    }
  });

  it("warns when the browser refuses to play", async () => {
    const refused = Object.assign(new Error("no gesture"), { name: "NotAllowedError" });
    const { ringtone } = fakeRingtone("/tone.mp3", () => Promise.reject(refused));
    createInboundRingTone(ringtone).update({ ringing: true, soundOn: true });
    await flush();
    expect(warn).toHaveBeenCalledWith(expect.anything(), "ringtone playback failed (autoplay blocked?)");
  });
});

describe("the keypad tone", () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  function fakeContext() {
    const nodes: Array<{ kind: string; freq?: number; stopped: boolean; disconnected: boolean }> = [];
    const context = {
      state: "suspended",
      resume: vi.fn(async () => undefined),
      destination: {},
      createGain: () => {
        const node = { kind: "gain", stopped: false, disconnected: false, gain: { value: 0 }, connect: vi.fn(), disconnect: () => (node.disconnected = true) };
        nodes.push(node);
        return node;
      },
      createOscillator: () => {
        const node = {
          kind: "osc",
          type: "",
          stopped: false,
          disconnected: false,
          frequency: { value: 0 },
          get freq() {
            return this.frequency.value;
          },
          connect: vi.fn(),
          start: vi.fn(),
          stop: () => (node.stopped = true),
          disconnect: () => (node.disconnected = true),
        };
        nodes.push(node);
        return node;
      },
    };
    return { context: context as unknown as AudioContext, nodes, resume: context.resume };
  }

  it.each([
    ["1", [1209, 697]],
    ["5", [1336, 770]],
    ["#", [1477, 941]],
    ["0", [1336, 941]],
  ])("key %s plays its two frequencies through one gain for 120 ms", (key, freqs) => {
    const { context, nodes, resume } = fakeContext();
    const tone = createKeypadTone({ createContext: () => context, setTimeout: (cb, ms) => setTimeout(cb, ms) });
    tone.play(key);
    expect(resume).toHaveBeenCalled();
    const oscs = nodes.filter((n) => n.kind === "osc");
    expect(oscs.map((o) => o.freq)).toEqual(freqs);
    expect((nodes[0] as unknown as { gain: { value: number } }).gain.value).toBe(0.15);
    vi.advanceTimersByTime(KEYPAD_TONE_MS - 1);
    expect(oscs.every((o) => !o.stopped)).toBe(true);
    vi.advanceTimersByTime(1);
    expect(nodes.every((n) => n.disconnected)).toBe(true);
  });

  it("'+' is silent, and a second key cuts the first tone", () => {
    const { context, nodes } = fakeContext();
    const created = vi.fn(() => context);
    const tone = createKeypadTone({ createContext: created, setTimeout: (cb, ms) => setTimeout(cb, ms) });
    tone.play("+");
    expect(created).not.toHaveBeenCalled();
    tone.play("1");
    const first = [...nodes];
    vi.advanceTimersByTime(50);
    tone.play("2");
    expect(first.every((n) => n.disconnected)).toBe(true);
    const second = nodes.slice(first.length);
    // The first tone's timer ending later leaves the second one alone.
    vi.advanceTimersByTime(KEYPAD_TONE_MS - 50);
    expect(second.every((n) => !n.disconnected)).toBe(true);
    vi.advanceTimersByTime(50);
    expect(second.every((n) => n.disconnected)).toBe(true);
  });
});

describe("call tones", () => {
  it.each<[string, { answered: boolean; callKind: "pstn" | "whatsapp" | "internal" | "receptionist_preview"; callState: "ringing" | "connecting" | "connected" }, boolean]>([
    ["a teammate call ringing", { answered: false, callKind: "internal", callState: "ringing" }, true],
    ["a teammate call connecting", { answered: false, callKind: "internal", callState: "connecting" }, true],
    ["a teammate call connected", { answered: false, callKind: "internal", callState: "connected" }, false],
    ["a phone call ringing (the backend rings back)", { answered: false, callKind: "pstn", callState: "ringing" }, false],
    ["a WhatsApp call ringing", { answered: false, callKind: "whatsapp", callState: "ringing" }, false],
    ["an answered ring", { answered: true, callKind: "internal", callState: "connecting" }, false],
  ])("ringback for %s: %s", (_, call, wanted) => expect(ringbackWanted(call)).toBe(wanted));

  it.each<[string, string, string | null, string | null]>([
    ["connected", "ended", "busy", "busy"],
    ["ringing", "ended", "declined", "busy"],
    ["connected", "ended", null, "hangup"],
    ["connecting", "ended", null, null],
    ["ended", "ended", "busy", null],
    ["ended", "connecting", null, "stop"],
    ["idle", "connected", null, "stop"],
    ["connected", "error", null, null],
  ])("%s → %s with end cause %s: %s", (previous, next, cause, action) =>
    expect(endToneFor(previous as never, next as never, cause)).toBe(action),
  );

  it("loop the ringback, play end tones once, each routed to the chosen speaker", async () => {
    const made: Array<{ url: string; el: Record<string, unknown> }> = [];
    const tones = createCallTones({
      url: (s) => `blob:${s}`,
      speakerId: () => "spk-2",
      keepElements: true,
      createAudio: (url) => {
        const el = { loop: false, preload: "", currentTime: 5, paused: true, play: vi.fn(async () => undefined), pause: vi.fn(), setSinkId: vi.fn(async () => undefined) };
        made.push({ url, el });
        return el as unknown as HTMLAudioElement;
      },
    });
    tones.preload();
    tones.preload();
    expect(made.map((m) => m.url)).toEqual(["blob:ringback", "blob:busy", "blob:hangup"]);
    const stop = tones.startRingback();
    const ringback = made[0]!.el;
    expect([ringback.loop, ringback.currentTime]).toEqual([true, 0]);
    expect(ringback.setSinkId).toHaveBeenCalledWith("spk-2");
    stop();
    expect(ringback.pause).toHaveBeenCalled();
    tones.play("busy");
    expect(made[1]!.el.loop).toBe(false);
    expect(made[1]!.el.play).toHaveBeenCalled();
    tones.stopEndTones();
    expect(made[1]!.el.pause).toHaveBeenCalled();
  });

  describe("where elements are not kept (the shell), each is let go once its tone is over", () => {
    function madeTones(play: () => Promise<void> = async () => undefined) {
      const made: Array<{ url: string; el: HTMLAudioElement & { load: ReturnType<typeof vi.fn> } }> = [];
      const tones = createCallTones({
        url: (s) => `blob:${s}`,
        speakerId: () => null,
        keepElements: false,
        createAudio: (url) => {
          const el = Object.assign(new EventTarget(), {
            loop: false,
            preload: "",
            currentTime: 0,
            attributes: new Map([["src", url]]),
            play: vi.fn(play),
            pause: vi.fn(),
            load: vi.fn(),
            getAttribute(name: string) {
              return this.attributes.get(name) ?? null;
            },
            removeAttribute(name: string) {
              this.attributes.delete(name);
            },
          });
          made.push({ url, el: el as unknown as (typeof made)[number]["el"] });
          return el as unknown as HTMLAudioElement;
        },
      });
      return { tones, made };
    }
    const released = (el: HTMLAudioElement & { load: ReturnType<typeof vi.fn> }) => el.getAttribute("src") === null && el.load.mock.calls.length === 1;

    it("makes nothing ahead of time", () => {
      const { tones, made } = madeTones();
      tones.preload();
      expect(made).toEqual([]);
    });

    it.each([
      ["the ringback, stopped", (t: CallTones) => t.startRingback()(), "ringback"],
      ["the busy tone, ended", (t: CallTones, el: () => EventTarget) => (t.play("busy"), el().dispatchEvent(new Event("ended"))), "busy"],
      ["the hang-up tone, ended", (t: CallTones, el: () => EventTarget) => (t.play("hangup"), el().dispatchEvent(new Event("ended"))), "hangup"],
      ["the busy tone, stopped", (t: CallTones) => (t.play("busy"), t.stopEndTones()), "busy"],
    ] as const)("%s", (_name, run, sound) => {
      const { tones, made } = madeTones();
      run(tones, () => made[0]!.el);
      expect(made.map((m) => m.url)).toEqual([`blob:${sound}`]);
      expect(released(made[0]!.el)).toBe(true);
      // The next tone of that sound gets a new element.
      if (sound === "ringback") tones.startRingback();
      else tones.play(sound);
      expect(made.map((m) => m.url)).toEqual([`blob:${sound}`, `blob:${sound}`]);
      expect(made[1]!.el.play).toHaveBeenCalled();
    });

    it("a tone the engine refuses to play (no gesture in the page yet)", async () => {
      const { tones, made } = madeTones(() => Promise.reject(new DOMException("no gesture", "NotAllowedError")));
      tones.play("hangup");
      await flush();
      expect(released(made[0]!.el)).toBe(true);
    });

    it("a tone stopped while its element still opens the sound is let go once that has opened", () => {
      const { tones, made } = madeTones();
      const stopRingback = tones.startRingback();
      const el = made[0]!.el;
      Object.assign(el, { networkState: 2, readyState: 0, error: null });
      stopRingback();
      expect(el.getAttribute("src")).toBe("blob:ringback");
      expect(el.load).not.toHaveBeenCalled();
      el.dispatchEvent(new Event("loadedmetadata"));
      expect(released(el)).toBe(true);
    });

    it("keeps a tone's element while it sounds", () => {
      const { tones, made } = madeTones();
      tones.startRingback();
      tones.play("busy");
      expect(made.some((m) => released(m.el))).toBe(false);
    });
  });
});

describe("the sounds", () => {
  it("a silent WAV is a 44-byte RIFF/WAVE header: PCM, mono, 44100 Hz, 16 bits, no samples", () => {
    const url = silentWavUrl();
    expect(url.startsWith("data:audio/wav;base64,")).toBe(true);
    const bytes = Uint8Array.from(atob(url.split(",")[1]!), (c) => c.charCodeAt(0));
    const view = new DataView(bytes.buffer);
    expect(bytes.length).toBe(44);
    expect(String.fromCharCode(...bytes.slice(0, 4), ...bytes.slice(8, 12))).toBe("RIFFWAVE");
    expect([view.getUint16(20, true), view.getUint16(22, true), view.getUint32(24, true), view.getUint16(34, true), view.getUint32(40, true)]).toEqual([1, 1, 44100, 16, 0]);
  });

  it.each([
    ["ringback", 3.1],
    ["busy", 2.25],
    ["hangup", 0.55],
  ] as const)("%s lasts %s s and stays within full scale", (sound, seconds) => {
    const samples = renderSegments(SOUND_SEGMENTS[sound]);
    expect(samples.length / SOUND_RATE).toBeCloseTo(seconds, 2);
    expect(Math.max(...samples.map(Math.abs))).toBeLessThanOrEqual(1);
    expect(wavBytes(samples).length).toBe(44 + samples.length * 2);
  });
});

describe("the autoplay unlock", () => {
  function element(play: () => Promise<void>) {
    return { paused: true, muted: false, src: "", currentTime: 3, play: vi.fn(play), pause: vi.fn() } as unknown as HTMLAudioElement & { play: ReturnType<typeof vi.fn> };
  }

  it("plays the silent WAV muted on the first gesture, then rewinds and unmutes; later gestures do nothing", async () => {
    const target = new EventTarget();
    const el = element(async () => undefined);
    installAutoplayUnlock(target, () => el);
    target.dispatchEvent(new Event("pointerdown"));
    expect(el.muted).toBe(true);
    await flush();
    expect([el.muted, el.currentTime, el.src.startsWith("data:audio/wav")]).toEqual([false, 0, true]);
    target.dispatchEvent(new Event("keydown"));
    target.dispatchEvent(new Event("pointerdown"));
    await flush();
    expect(el.play).toHaveBeenCalledTimes(1);
  });

  it("a refused play unmutes and the key-down listener tries once more", async () => {
    const target = new EventTarget();
    const el = element(() => Promise.reject(new Error("NotAllowedError")));
    installAutoplayUnlock(target, () => el);
    target.dispatchEvent(new Event("pointerdown"));
    await flush();
    expect(el.muted).toBe(false);
    target.dispatchEvent(new Event("pointerdown"));
    target.dispatchEvent(new Event("keydown"));
    target.dispatchEvent(new Event("keydown"));
    await flush();
    expect(el.play).toHaveBeenCalledTimes(2);
  });
});

const { createRingtone } = await import("./ringtone");
const { previewRingTone } = await import("./ringTonePreview");

describe("the shared ring element", () => {
  class FakeAudio extends EventTarget {
    private source = "";
    /** How often a source was set (each set starts the element's loading over). */
    sourceSets = 0;
    get src() {
      return this.source;
    }
    set src(value: string) {
      this.source = value;
      this.sourceSets += 1;
    }
    loop = false;
    currentTime = 4;
    paused = true;
    attrs = new Map<string, string>();
    play = vi.fn(async () => void (this.paused = false));
    pause = vi.fn(() => {
      this.paused = true;
      this.dispatchEvent(new Event("pause"));
    });
    load = vi.fn();
    getAttribute = (name: string) => (name === "src" && this.src ? this.src : null);
    removeAttribute = (name: string) => void (name === "src" && (this.src = ""));
  }

  function ring(url: string | null) {
    const audio = new FakeAudio();
    const ringtone = createRingtone({ createAudio: () => audio as unknown as HTMLAudioElement, urlFor: async () => url, builtInUrl: () => "blob:ring", speakerId: () => null });
    return { audio, ringtone };
  }

  it("loops from the start; stop pauses, drops the source and reloads", async () => {
    const { audio, ringtone } = ring("/t.mp3");
    await ringtone.loop("/t.mp3");
    expect([audio.src, audio.loop, audio.currentTime]).toEqual(["/t.mp3", true, 0]);
    ringtone.stop();
    expect([audio.paused, audio.src]).toEqual([true, ""]);
    expect(audio.load).toHaveBeenCalled();
  });

  // The desktop web engine hangs the page when a source is dropped while it
  // is still being opened: that waits until the element has read its metadata.
  describe("a source still opening is not dropped mid-way", () => {
    const opening = (audio: FakeAudio) => Object.assign(audio, { networkState: 2, readyState: 0, error: null });
    const opened = (audio: FakeAudio) => {
      Object.assign(audio, { readyState: 1 });
      audio.dispatchEvent(new Event("loadedmetadata"));
    };

    it.each([
      ["its metadata read", opened],
      ["its opening failed", (audio: FakeAudio) => audio.dispatchEvent(new Event("error"))],
    ])("a ring stopped while its tone opens lets the source go once %s", async (_name, settle) => {
      const { audio, ringtone } = ring("/t.mp3");
      await ringtone.loop("/t.mp3");
      opening(audio);
      ringtone.stop();
      expect([audio.paused, audio.src, audio.load.mock.calls.length]).toEqual([true, "/t.mp3", 0]);
      settle(audio);
      expect([audio.src, audio.load.mock.calls.length]).toEqual(["", 1]);
    });

    it("the next ring before the tone has opened keeps it opening and plays it", async () => {
      const { audio, ringtone } = ring("/t.mp3");
      await ringtone.loop("/t.mp3");
      opening(audio);
      ringtone.stop();
      const sets = audio.sourceSets;
      await ringtone.loop("/t.mp3");
      expect(audio.sourceSets).toBe(sets);
      expect(audio.play).toHaveBeenCalledTimes(2);
      // The stop's emptying is off: the ring goes on once the tone has opened.
      opened(audio);
      expect([audio.src, audio.load.mock.calls.length, audio.paused]).toEqual(["/t.mp3", 0, false]);
    });
  });

  it("a tone file that cannot be loaded gives way to the built-in ring", async () => {
    const { audio, ringtone } = ring("/missing.mp3");
    await ringtone.loop("/missing.mp3");
    audio.dispatchEvent(new Event("error"));
    expect(audio.src).toBe("blob:ring");
    expect(audio.play).toHaveBeenCalledTimes(2);
    // The built-in ring failing as well does not loop back.
    audio.dispatchEvent(new Event("error"));
    expect(audio.play).toHaveBeenCalledTimes(2);
  });

  it("the preview plays the web tone once and reports its end; without a tone it ends at once", async () => {
    const { audio, ringtone } = ring("/t.mp3");
    const ended = vi.fn();
    const stop = await previewRingTone(ringtone, ended);
    expect([audio.src, audio.loop]).toEqual(["/t.mp3", false]);
    audio.dispatchEvent(new Event("ended"));
    expect(ended).toHaveBeenCalledTimes(1);
    stop();
    expect(audio.src).toBe("");

    const silent = ring(null);
    const none = vi.fn();
    await previewRingTone(silent.ringtone, none);
    expect(none).toHaveBeenCalledTimes(1);
    expect(silent.audio.play).not.toHaveBeenCalled();
  });
});
