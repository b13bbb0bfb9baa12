// The call tones: ringback while an outgoing call rings, busy and hang-up
// when a call ends. One media element per sound, made on first use. In the
// desktop shell each media element is a media pipeline of its own in the web
// engine (threads, buffers, a sound-server stream), so there an element is
// let go as soon as its tone is over and none is made ahead of time.
import { isDesktopShell } from "../../../lib/shell";
import { audioDevices } from "./audioDevices";
import { letGoMedia } from "./letGoMedia";
import { routeElement } from "./routeElement";
import { soundUrl, type CallSound } from "./sounds";

export type EndTone = "busy" | "hangup";

export interface CallTones {
  /** Makes the three elements so the first tone starts at once (only where elements are kept). */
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
  /** Whether elements stay made between tones; otherwise each is let go once its tone stops or ends. */
  keepElements: boolean;
}

export function createCallTones(env: CallTonesEnv): CallTones {
  const elements = new Map<CallSound, HTMLAudioElement>();
  // The element drops its media pipeline at once rather than when it is
  // collected; the next tone of its sound gets a new one.
  const release = (sound: CallSound, el: HTMLAudioElement) => {
    if (elements.get(sound) !== el) return;
    elements.delete(sound);
    letGoMedia(el);
  };
  const element = (sound: CallSound) => {
    let el = elements.get(sound);
    if (!el) {
      const made = env.createAudio(env.url(sound));
      made.preload = "auto";
      made.loop = sound === "ringback";
      if (!env.keepElements) made.addEventListener("ended", () => release(sound, made));
      elements.set(sound, made);
      el = made;
    }
    return el;
  };
  const start = (sound: CallSound) => {
    const el = element(sound);
    routeElement(el, env.speakerId());
    el.currentTime = 0;
    // A refused play (no gesture in this page yet) never ends: the loaded
    // element would stay.
    void Promise.resolve(el.play()).catch(() => {
      if (!env.keepElements) release(sound, el);
    });
  };
  const stop = (sound: CallSound) => {
    const el = elements.get(sound);
    if (!el) return;
    el.pause();
    el.currentTime = 0;
    if (!env.keepElements) release(sound, el);
  };
  return {
    preload: () => {
      if (env.keepElements) (["ringback", "busy", "hangup"] as const).forEach(element);
    },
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

export function browserCallTones(speakerId: () => string | null, keepElements = !isDesktopShell): CallTones {
  return createCallTones({ createAudio: (url) => new Audio(url), url: soundUrl, speakerId, keepElements });
}

let pageTones: CallTones | null = null;
/** The page's one set of call tones, routed to the preferred speaker. */
export const callTones = (): CallTones => (pageTones ??= browserCallTones(() => audioDevices().getPrefs().speakerId));
