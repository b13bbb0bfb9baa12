// The call tones: ringback while an outgoing call rings, busy and hang-up
// when a call ends. One media element per sound, made on first use.
import { audioDevices } from "./audioDevices";
import { routeElement } from "./routeElement";
import { soundUrl, type CallSound } from "./sounds";

export type EndTone = "busy" | "hangup";

export interface CallTones {
  /** Makes the three elements so the first tone starts at once. */
  preload(): void;
  /** Starts the looping ringback; the result stops it. */
  startRingback(): () => void;
  play(tone: EndTone): void;
  /** Stops the busy and hang-up sounds. */
  stopEndTones(): void;
}

export interface CallTonesEnv {
  createAudio(url: string): HTMLAudioElement;
  url(sound: CallSound): string;
  speakerId(): string | null;
}

export function createCallTones(env: CallTonesEnv): CallTones {
  const elements = new Map<CallSound, HTMLAudioElement>();
  const element = (sound: CallSound) => {
    let el = elements.get(sound);
    if (!el) {
      el = env.createAudio(env.url(sound));
      el.preload = "auto";
      el.loop = sound === "ringback";
      elements.set(sound, el);
    }
    return el;
  };
  const start = (sound: CallSound) => {
    const el = element(sound);
    routeElement(el, env.speakerId());
    el.currentTime = 0;
    void Promise.resolve(el.play()).catch(() => undefined);
  };
  const stop = (sound: CallSound) => {
    const el = elements.get(sound);
    if (!el) return;
    el.pause();
    el.currentTime = 0;
  };
  return {
    preload: () => (["ringback", "busy", "hangup"] as const).forEach(element),
    startRingback: () => {
      start("ringback");
      return () => stop("ringback");
    },
    play: (tone) => start(tone),
    stopEndTones: () => {
      stop("busy");
      stop("hangup");
    },
  };
}

export function browserCallTones(speakerId: () => string | null): CallTones {
  return createCallTones({ createAudio: (url) => new Audio(url), url: soundUrl, speakerId });
}

let pageTones: CallTones | null = null;
/** The page's one set of call tones, routed to the preferred speaker. */
export const callTones = (): CallTones => (pageTones ??= browserCallTones(() => audioDevices().getPrefs().speakerId));
