// The page's audio device manager: the chosen microphone and speaker, the
// processing switches, the active call's microphone and a live input level.
import { logger } from "../../../lib/log";
import { localStorageOrNull } from "../../../lib/stores/local-storage";
import { registerSignOutReset } from "../../../lib/stores/sign-out-reset";
import { AUDIO_PREFS_KEY, audioConstraints, defaultAudioPrefs, loadAudioPrefs, type AudioPrefs, type ProcessingPrefs } from "./audioPrefs";

const log = logger.child({ module: "AudioDevices" });

/** What the active call's leg offers the manager. */
export interface ActiveCallHooks {
  applyInputConstraints(constraints: MediaTrackConstraints): Promise<void>;
  setOutputDevice(speakerId: string): Promise<void> | void;
  getLocalStream(): MediaStream | null;
  /**
   * The microphone's live level 0..1, for a call whose microphone is no
   * stream of the page's (the shell measures it itself); the meter then
   * follows this instead of analysing a stream. Returns an unsubscribe function.
   */
  observeLevel?(listener: (level: number) => void): () => void;
}

export interface AudioDevicesEnv {
  storage: Storage | null;
  getUserMedia(constraints: MediaStreamConstraints): Promise<MediaStream>;
  createAudioContext?(): AudioContext;
  requestFrame?(callback: () => void): number;
  cancelFrame?(handle: number): void;
  supportsSinkSelection?(): boolean;
  defaults?: AudioPrefs;
}

type Listener<T> = (value: T) => void;

function isChosenMissing(error: unknown): boolean {
  const name = (error as { name?: unknown } | null)?.name;
  return name === "OverconstrainedError" || name === "ConstraintNotSatisfiedError";
}

export class AudioDevices {
  private prefs: AudioPrefs;
  private readonly defaults: AudioPrefs;
  private readonly listeners = new Set<Listener<AudioPrefs>>();
  private active: ActiveCallHooks | null = null;
  private updates: Promise<void> = Promise.resolve();
  private watchedTrack: MediaStreamTrack | null = null;
  private readonly levelListeners = new Set<Listener<number>>();
  private meter: { context: AudioContext; analyser: AnalyserNode; source: MediaStreamAudioSourceNode | null; frame: number | null } | null = null;
  // The active call's own level while it reports one and the meter has listeners.
  private levelFeed: (() => void) | null = null;

  constructor(private readonly env: AudioDevicesEnv) {
    this.defaults = env.defaults ?? defaultAudioPrefs();
    this.prefs = loadAudioPrefs(env.storage, this.defaults);
  }

  getPrefs(): AudioPrefs {
    return this.prefs;
  }

  subscribe(listener: Listener<AudioPrefs>): () => void {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  }

  /** Back to the defaults, not written: sign-out clears local storage itself. */
  reset(): void {
    this.prefs = { ...this.defaults };
    this.emit();
  }

  supportsSinkSelection(): boolean {
    if (this.env.supportsSinkSelection) return this.env.supportsSinkSelection();
    return typeof HTMLMediaElement !== "undefined" && "setSinkId" in HTMLMediaElement.prototype;
  }

  getAudioConstraints(): MediaTrackConstraints {
    return audioConstraints(this.prefs);
  }

  /** Opens the microphone: the chosen one first, the default when it is gone. */
  openMic(): Promise<MediaStream> {
    return this.chosenFirst((audio) => this.env.getUserMedia({ audio, video: false }));
  }

  registerActive(hooks: ActiveCallHooks): void {
    this.active = hooks;
    this.rewire();
    if (this.prefs.speakerId) void Promise.resolve(hooks.setOutputDevice(this.prefs.speakerId)).catch(() => undefined);
  }

  clearActive(hooks: ActiveCallHooks): void {
    if (this.active !== hooks) return;
    this.active = null;
    this.watchedTrack = null;
    if (this.levelFeed) this.dropLevelFeed(true);
    this.detachMeterSource();
  }

  getActiveLocalStream(): MediaStream | null {
    return this.active?.getLocalStream() ?? null;
  }

  setMic(id: string | null): void {
    this.store({ micId: id });
    void this.queueInputUpdate();
  }

  setSpeaker(id: string | null): void {
    this.store({ speakerId: id });
    if (this.active) void Promise.resolve(this.active.setOutputDevice(id ?? "")).catch(() => undefined);
  }

  setRingSound(on: boolean): void {
    this.store({ ringSound: on });
  }

  setProcessing(flags: Partial<ProcessingPrefs>): void {
    const next: Partial<ProcessingPrefs> = {};
    for (const key of ["noiseSuppression", "echoCancellation", "autoGainControl"] as const) {
      if (typeof flags[key] === "boolean") next[key] = flags[key];
    }
    this.store(next);
    void this.queueInputUpdate();
  }

  /** Live input level 0..1 of the active call's microphone, once per frame. */
  observeLevel(listener: Listener<number>): () => void {
    this.levelListeners.add(listener);
    if (this.levelListeners.size === 1) {
      if (this.active?.observeLevel) this.followLevelFeed();
      else this.startMeter();
    }
    return () => {
      if (!this.levelListeners.delete(listener)) return;
      if (this.levelListeners.size === 0) {
        this.dropLevelFeed(false);
        this.stopMeter();
      }
    };
  }

  /** Runs after every earlier update has settled, whether it failed or not. */
  queueInputUpdate(): Promise<void> {
    const run = this.updates.then(() => this.inputUpdate());
    this.updates = run.catch(() => undefined);
    return this.updates;
  }

  private async inputUpdate(): Promise<void> {
    const hooks = this.active;
    if (hooks) {
      try {
        await this.chosenFirst((constraints) => hooks.applyInputConstraints(constraints));
      } catch (error) {
        log.error({ err: error }, "Failed to apply audio input constraints");
      }
    }
    this.rewire();
  }

  private async chosenFirst<T>(open: (constraints: MediaTrackConstraints) => Promise<T>): Promise<T> {
    try {
      return await open(audioConstraints(this.prefs));
    } catch (error) {
      if (!this.prefs.micId || !isChosenMissing(error)) throw error;
      log.warn("Chosen microphone not connected, using the default");
      return open(audioConstraints(this.prefs, false));
    }
  }

  private rewire(): void {
    if (this.active?.observeLevel) {
      if (this.levelListeners.size > 0) this.followLevelFeed();
    } else {
      this.attachMeterSource();
    }
    this.watchMic();
  }

  /** The meter follows the active call's own level: no audio context of the page's meanwhile. */
  private followLevelFeed(): void {
    const observe = this.active?.observeLevel;
    if (!observe) return;
    this.stopMeter();
    this.dropLevelFeed(false);
    this.levelFeed = observe((level) => {
      for (const listener of this.levelListeners) listener(level);
    });
  }

  /** Stops following the call's level; `idle` tells the listeners the bar is empty now. */
  private dropLevelFeed(idle: boolean): void {
    const feed = this.levelFeed;
    if (!feed) return;
    this.levelFeed = null;
    feed();
    if (idle) for (const listener of this.levelListeners) listener(0);
  }

  private watchMic(): void {
    const track = this.active?.getLocalStream()?.getAudioTracks()[0] ?? null;
    if (!track || track === this.watchedTrack) {
      this.watchedTrack = track;
      return;
    }
    this.watchedTrack = track;
    track.addEventListener(
      "ended",
      () => {
        if (this.watchedTrack !== track || !this.active) return;
        log.warn("Microphone went away mid-call, reopening");
        void this.queueInputUpdate();
      },
      { once: true },
    );
  }

  private startMeter(): void {
    const create = this.env.createAudioContext ?? (() => new AudioContext());
    let context: AudioContext;
    try {
      context = create();
    } catch {
      return;
    }
    void context.resume?.().catch(() => undefined);
    const analyser = context.createAnalyser();
    analyser.fftSize = 256;
    this.meter = { context, analyser, source: null, frame: null };
    this.attachMeterSource();
    const bytes = new Uint8Array(analyser.fftSize);
    const request = this.env.requestFrame ?? ((cb: () => void) => requestAnimationFrame(cb));
    const tick = () => {
      if (!this.meter) return;
      analyser.getByteTimeDomainData(bytes);
      let sum = 0;
      for (const byte of bytes) {
        const v = (byte - 128) / 128;
        sum += v * v;
      }
      const level = Math.min(1, Math.sqrt(sum / bytes.length) * 2.5);
      for (const listener of this.levelListeners) listener(level);
      this.meter.frame = request(tick);
    };
    this.meter.frame = request(tick);
  }

  private stopMeter(): void {
    const meter = this.meter;
    if (!meter) return;
    this.meter = null;
    if (meter.frame !== null) (this.env.cancelFrame ?? ((h: number) => cancelAnimationFrame(h)))(meter.frame);
    meter.source?.disconnect();
    void meter.context.close?.().catch(() => undefined);
  }

  private attachMeterSource(): void {
    if (!this.meter) return;
    this.detachMeterSource();
    const stream = this.active?.getLocalStream();
    if (!stream || stream.getAudioTracks().length === 0) return;
    const source = this.meter.context.createMediaStreamSource(stream);
    source.connect(this.meter.analyser);
    this.meter.source = source;
  }

  private detachMeterSource(): void {
    if (!this.meter?.source) return;
    this.meter.source.disconnect();
    this.meter.source = null;
  }

  private store(change: Partial<AudioPrefs>): void {
    this.prefs = { ...this.prefs, ...change };
    try {
      this.env.storage?.setItem(AUDIO_PREFS_KEY, JSON.stringify(this.prefs));
    } catch (error) {
      log.error({ err: error }, "Failed to persist audio prefs");
    }
    this.emit();
  }

  private emit(): void {
    for (const listener of this.listeners) listener(this.prefs);
  }
}

let shared: AudioDevices | null = null;

/** The page's one manager, reset at sign-out. */
export function audioDevices(): AudioDevices {
  if (!shared) {
    const manager = new AudioDevices({
      storage: localStorageOrNull(),
      getUserMedia: (constraints) => navigator.mediaDevices.getUserMedia(constraints),
    });
    registerSignOutReset(() => manager.reset());
    shared = manager;
  }
  return shared;
}
