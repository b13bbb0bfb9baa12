// The audio preferences kept in local storage: chosen devices, microphone
// processing and whether rings sound on this computer.
import { isMacShell } from "../../../lib/shell";

export const AUDIO_PREFS_KEY = "quillmere.audioPrefs";

export interface AudioPrefs {
  micId: string | null;
  speakerId: string | null;
  ringSound: boolean;
  noiseSuppression: boolean;
  echoCancellation: boolean;
  autoGainControl: boolean;
}

export type ProcessingPrefs = Pick<AudioPrefs, "noiseSuppression" | "echoCancellation" | "autoGainControl">;

/** The defaults; the macOS shell rings through the system, so the page stays quiet there. */
export function defaultAudioPrefs(macShell: boolean = isMacShell): AudioPrefs {
  return { micId: null, speakerId: null, ringSound: !macShell, noiseSuppression: true, echoCancellation: true, autoGainControl: true };
}

/** The stored preferences over the defaults; a missing key or unreadable JSON gives the defaults. */
export function loadAudioPrefs(storage: Storage | null, defaults: AudioPrefs = defaultAudioPrefs()): AudioPrefs {
  let raw: string | null = null;
  try {
    raw = storage?.getItem(AUDIO_PREFS_KEY) ?? null;
  } catch {
    return { ...defaults };
  }
  if (!raw) return { ...defaults };
  try {
    const stored: unknown = JSON.parse(raw);
    if (!stored || typeof stored !== "object" || Array.isArray(stored)) return { ...defaults };
    const prefs = { ...defaults };
    const s = stored as Record<string, unknown>;
    for (const key of ["micId", "speakerId"] as const) {
      if (typeof s[key] === "string" || s[key] === null) prefs[key] = s[key] as string | null;
    }
    for (const key of ["ringSound", "noiseSuppression", "echoCancellation", "autoGainControl"] as const) {
      if (typeof s[key] === "boolean") prefs[key] = s[key] as boolean;
    }
    return prefs;
  } catch {
    return { ...defaults };
  }
}

/** The microphone constraints for these preferences. */
export function audioConstraints(prefs: AudioPrefs, withDevice = true): MediaTrackConstraints {
  const constraints: MediaTrackConstraints = {
    echoCancellation: prefs.echoCancellation,
    noiseSuppression: prefs.noiseSuppression,
    autoGainControl: prefs.autoGainControl,
  };
  if (withDevice && prefs.micId) constraints.deviceId = { exact: prefs.micId };
  return constraints;
}
