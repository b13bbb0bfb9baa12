// The receptionist voices a text-to-speech step speaks in, and the speaking speeds.
import { useReceptionistData } from "./receptionistData";

export interface Voice {
  id: string;
  name: string;
  gender: string | null;
  accent: string | null;
  description: string | null;
  previewUrl: string | null;
  custom: boolean;
  creator: string | null;
}

export const SPEAKING_SPEEDS = [
  { key: "slower", label: "Slower", multiplier: 0.85 },
  { key: "a_little_slower", label: "A little slower", multiplier: 0.93 },
  { key: "normal", label: "Normal", multiplier: 1 },
  { key: "a_little_faster", label: "A little faster", multiplier: 1.1 },
  { key: "faster", label: "Faster", multiplier: 1.2 },
] as const;

export type SpeakingSpeed = (typeof SPEAKING_SPEEDS)[number]["key"];

export const speedText = (key: string | null | undefined) => {
  const s = SPEAKING_SPEEDS.find((x) => x.key === key) ?? SPEAKING_SPEEDS[2];
  return `${s.label} · ${s.multiplier}×`;
};

const text = (v: unknown) => (typeof v === "string" && v !== "" ? v : null);

export function voiceFromService(raw: unknown): Voice | null {
  if (!raw || typeof raw !== "object") return null;
  const v = raw as Record<string, unknown>;
  const id = text(v.id);
  if (!id) return null;
  return {
    id,
    name: text(v.name) ?? id,
    gender: text(v.gender),
    accent: text(v.accent),
    description: text(v.description),
    previewUrl: text(v.preview_url),
    custom: v.custom === true,
    creator: text(v.creator),
  };
}

/** A custom voice as the team's synced list holds it. */
export interface SyncedVoice {
  id: string;
  name: string;
  creator: string | null;
}

const syncedToVoice = (v: SyncedVoice): Voice => ({ id: v.id, name: v.name, gender: null, accent: null, description: null, previewUrl: null, custom: true, creator: v.creator });

/**
 * The voices on offer: the service's list as it is when custom voices are
 * not supported and it names none; otherwise its built-in voices followed by
 * the custom ones, the team's synced list when it has any (or when the
 * service names none), else the service's own.
 */
export function receptionistVoiceList(fetched: readonly Voice[], synced: readonly SyncedVoice[], customSupported: boolean): Voice[] {
  const fetchedCustom = fetched.filter((v) => v.custom);
  if (!customSupported && fetchedCustom.length === 0) return [...fetched];
  const builtIn = fetched.filter((v) => !v.custom);
  const custom = synced.length > 0 || fetchedCustom.length === 0 ? synced.map(syncedToVoice) : fetchedCustom;
  return [...builtIn, ...custom];
}

/** The chosen voice when it is still on offer; a voice removed since counts as none. */
export const chosenVoice = (voices: readonly Voice[], id: string | null | undefined): Voice | null => (id ? (voices.find((v) => v.id === id) ?? null) : null);

/** The number's receptionist voices. */
export function useReceptionistVoices(numberId: string | null | undefined): { voices: Voice[]; isLoading: boolean } {
  const data = useReceptionistData(numberId);
  return { voices: data.voices, isLoading: data.isLoading };
}
