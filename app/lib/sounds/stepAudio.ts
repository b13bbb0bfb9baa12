// The audio fields of a call-flow step that plays something, and the rules
// the step's audio section follows: a source switch keeps the chosen sound,
// a blank message cannot be spoken, and a service sound becomes the step's.

export type PlaySource = "tts" | "upload" | "sound_store";

export interface StepAudio {
  playSource?: PlaySource;
  delayMs?: number;
  voiceId?: string | null;
  speed?: string | null;
  message?: string;
  saveToStore?: boolean;
  soundId?: string | null;
  soundName?: string | null;
  soundUrl?: string | null;
  soundDuration?: number | null;
}

export const PLAY_SOURCES: readonly { key: PlaySource; label: string }[] = [
  { key: "tts", label: "Text to speech" },
  { key: "upload", label: "Upload a file" },
  { key: "sound_store", label: "Choose from Sound Store" },
];

export const PLAY_DELAYS: readonly { key: string; ms: number; label: string }[] = [
  { key: "0", ms: 0, label: "None" },
  { key: "500", ms: 500, label: "0.5 seconds" },
  { key: "1000", ms: 1000, label: "1 second" },
  { key: "2000", ms: 2000, label: "2 seconds" },
];

export const NO_SOUND: Required<Pick<StepAudio, "soundId" | "soundName" | "soundUrl" | "soundDuration">> = { soundId: null, soundName: null, soundUrl: null, soundDuration: null };

export const playSourceOf = (step: StepAudio): PlaySource => step.playSource ?? "tts";

/** Only the source changes; the sound stays until a new one replaces it. */
export const withSource = (source: PlaySource): Partial<StepAudio> => ({ playSource: source });

/** A service sound as the step's four sound fields. */
export function soundFields(sound: { id?: unknown; name?: unknown; audio_url?: unknown; url?: unknown; duration?: unknown }): Partial<StepAudio> {
  const url = typeof sound.audio_url === "string" ? sound.audio_url : typeof sound.url === "string" ? sound.url : null;
  return {
    soundId: typeof sound.id === "string" ? sound.id : null,
    soundName: typeof sound.name === "string" ? sound.name : null,
    soundUrl: url,
    soundDuration: typeof sound.duration === "number" ? sound.duration : null,
  };
}

/** The voice a step speaks in: the stored one while it is on offer, else the first on offer. */
export const stepVoiceId = (step: StepAudio, voices: readonly { id: string }[]): string | null =>
  (step.voiceId && voices.some((v) => v.id === step.voiceId) ? step.voiceId : null) ?? voices[0]?.id ?? null;

/** The text-to-speech request, or null when there is nothing to say or no voice. */
export function ttsRequest(step: StepAudio, voiceId: string | null, withSpeed: boolean): Record<string, unknown> | null {
  const message = (step.message ?? "").trim();
  if (message === "" || !voiceId) return null;
  const body: Record<string, unknown> = { message, voice_id: voiceId, saved: false };
  if (withSpeed) body.speed = step.speed ?? "normal";
  return body;
}

export const hasSound = (step: StepAudio) => Boolean(step.soundId);
