// Browsers refuse sound until the user has touched the page. The first
// pointer-down and the first key-down each try once to play a silent WAV on
// the shared ring element; once that plays, rings can sound without a touch.
import { silentWavUrl } from "./sounds";

export function installAutoplayUnlock(target: EventTarget, element: () => HTMLAudioElement): () => void {
  let unlocked = false;
  const unlock = () => {
    if (unlocked) return;
    const audio = element();
    // Already sounding (a ring started by a gesture elsewhere): nothing to unlock.
    if (!audio.paused) return;
    audio.muted = true;
    audio.src = silentWavUrl();
    Promise.resolve()
      .then(() => audio.play())
      .then(
        () => {
          audio.pause();
          audio.currentTime = 0;
          audio.muted = false;
          unlocked = true;
        },
        () => {
          audio.muted = false;
        },
      );
  };
  target.addEventListener("pointerdown", unlock, { once: true });
  target.addEventListener("keydown", unlock, { once: true });
  return () => {
    target.removeEventListener("pointerdown", unlock);
    target.removeEventListener("keydown", unlock);
  };
}

let installed = false;

/** Once per page. */
export function installPageAutoplayUnlock(element: () => HTMLAudioElement): void {
  if (installed || typeof document === "undefined") return;
  installed = true;
  installAutoplayUnlock(document, element);
}
