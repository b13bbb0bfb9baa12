// The receptionist voices a text-to-speech step speaks in, and the speaking speeds.
import { useQuery } from "@tanstack/react-query";
import { getAiReceptionist } from "../api";
import { useFlag } from "../flags";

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

/** Built-in voices, and custom ones only where the number supports them. */
export function stepVoices(data: unknown, customFlag: boolean): Voice[] {
  const d = (data && typeof data === "object" ? data : {}) as { voices?: unknown; custom_voice_supported?: unknown; receptionist?: { is_custom_voice_enabled?: unknown } | null };
  const all = (Array.isArray(d.voices) ? d.voices : []).map(voiceFromService).filter((v): v is Voice => v !== null);
  const supported = customFlag && (typeof d.receptionist?.is_custom_voice_enabled === "boolean" ? d.receptionist.is_custom_voice_enabled : d.custom_voice_supported === true);
  return supported ? all : all.filter((v) => !v.custom);
}

export const receptionistKey = (numberId: string) => ["ai-receptionist", numberId] as const;

/** The number's receptionist voices (the service's answer of the receptionist read). */
export function useReceptionistVoices(numberId: string | null | undefined): { voices: Voice[]; isLoading: boolean } {
  const customFlag = useFlag("enable_custom_voice");
  const query = useQuery({
    queryKey: receptionistKey(numberId ?? ""),
    enabled: Boolean(numberId),
    refetchOnWindowFocus: false,
    queryFn: async () => {
      const reply = await getAiReceptionist<unknown>(numberId!);
      if (!reply?.success || !reply.data) throw new Error(reply?.message || "Failed to load AI receptionist");
      return reply.data;
    },
  });
  return { voices: stepVoices(query.data, customFlag), isLoading: query.isPending && Boolean(numberId) };
}
