// The ring tone: one shared media element for inbound rings, the settings
// preview and the autoplay unlock. A library tone that cannot be loaded is
// replaced by the built-in ring, so a ring is never silent for a missing file.
import { logger } from "../../../lib/log";
import { getDefaultRingToneUrl } from "../../../lib/db/tables/ringTones";
import { letGoMedia, stillOpening } from "./letGoMedia";
import { routeElement } from "./routeElement";
import { soundUrl } from "./sounds";

const log = logger.child({ module: "Ringtone" });

export interface Ringtone {
  /** The ring tone's URL for a platform ("web" in the pages), or null. */
  urlFor(platform: string): Promise<string | null>;
  /** Loops the URL from the start; rejects when playing is refused. */
  loop(url: string): Promise<void>;
  /** Plays the URL once from the start; `onEnd` runs when it ends or is paused. */
  playOnce(url: string, onEnd: () => void): Promise<void>;
  stop(): void;
  element(): HTMLAudioElement;
}

export interface RingtoneEnv {
  createAudio(): HTMLAudioElement;
  urlFor(platform: string): Promise<string | null>;
  builtInUrl(): string;
  speakerId(): string | null;
}

export function createRingtone(env: RingtoneEnv): Ringtone {
  let el: HTMLAudioElement | null = null;
  let detach: (() => void) | null = null;
  let keepSource: () => void = () => undefined;
  const element = () => (el ??= env.createAudio());

  const start = (url: string, loop: boolean, onEnd?: () => void) => {
    const audio = element();
    detach?.();
    const onError = () => {
      if (audio.src === env.builtInUrl() || !audio.getAttribute("src")) return;
      log.warn({ url }, "ring tone could not be loaded, using the built-in ring");
      audio.src = env.builtInUrl();
      void Promise.resolve(audio.play()).catch(() => undefined);
    };
    const ended = () => onEnd?.();
    audio.addEventListener("error", onError);
    if (onEnd) {
      audio.addEventListener("ended", ended);
      audio.addEventListener("pause", ended);
    }
    detach = () => {
      audio.removeEventListener("error", onError);
      audio.removeEventListener("ended", ended);
      audio.removeEventListener("pause", ended);
      detach = null;
    };
    audio.loop = loop;
    // The element is used again: an emptying still waiting is off. A source
    // it is still opening is not set again (that would drop it mid-way).
    keepSource();
    if (!(stillOpening(audio) && audio.getAttribute("src") === url)) audio.src = url;
    audio.currentTime = 0;
    routeElement(audio, env.speakerId());
    return Promise.resolve(audio.play());
  };

  return {
    urlFor: env.urlFor,
    loop: (url) => start(url, true),
    playOnce: (url, onEnd) => start(url, false, onEnd),
    stop: () => {
      const audio = el;
      if (!audio) return;
      audio.pause();
      detach?.();
      keepSource = letGoMedia(audio);
    },
    element,
  };
}

let shared: Ringtone | null = null;

export function pageRingtone(speakerId: () => string | null = () => null): Ringtone {
  shared ??= createRingtone({
    createAudio: () => new Audio(),
    urlFor: getDefaultRingToneUrl,
    builtInUrl: () => soundUrl("ring"),
    speakerId,
  });
  return shared;
}
