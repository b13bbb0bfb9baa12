// Voicemail greetings: a named greeting sound and a maximum recording length.
import type { VoicemailConfig } from "../db";

export interface Greeting {
  id: string;
  name: string;
  greetingSoundId: string | null;
  /** Null: the service's default length. */
  maxRecordingSeconds: number | null;
  createdAt: string;
}

/** The table keeps the length as a required number, so a stored 0 is the default (null). */
export function greetingFromRow(row: VoicemailConfig): Greeting {
  const max = typeof row.maxRecordingSeconds === "number" && row.maxRecordingSeconds > 0 ? row.maxRecordingSeconds : null;
  return { id: row.serverId, name: row.name ?? "", greetingSoundId: row.greetingSoundId || null, maxRecordingSeconds: max, createdAt: row.apiCreatedAt ?? "" };
}

export const newestGreetingsFirst = (list: readonly Greeting[]) => [...list].sort((a, b) => (a.createdAt < b.createdAt ? 1 : a.createdAt > b.createdAt ? -1 : 0));

/** "Default length", "<n> sec" below a minute, else "<m> min" or "<m> min <s> sec". */
export function greetingLengthText(seconds: number | null): string {
  if (seconds === null) return "Default length";
  if (seconds < 60) return `${seconds} sec`;
  const m = Math.floor(seconds / 60);
  const s = seconds % 60;
  return s === 0 ? `${m} min` : `${m} min ${s} sec`;
}

export function greetingSubtitle(greeting: Greeting, soundName: (id: string) => string | null): string {
  const sound = greeting.greetingSoundId ? soundName(greeting.greetingSoundId) : null;
  return `${greetingLengthText(greeting.maxRecordingSeconds)} · ${sound ?? "No greeting"}`;
}

export interface RecordingChoice {
  key: string;
  seconds: number | null;
  label: string;
}

export const MAX_RECORDING_CHOICES: readonly RecordingChoice[] = [
  { key: "default", seconds: null, label: "Default" },
  { key: "30", seconds: 30, label: "30 seconds" },
  { key: "60", seconds: 60, label: "1 minute" },
  { key: "90", seconds: 90, label: "1 min 30 sec" },
  { key: "120", seconds: 120, label: "2 minutes" },
  { key: "180", seconds: 180, label: "3 minutes" },
  { key: "300", seconds: 300, label: "5 minutes" },
];

/** The choices, with an extra "<n> sec" for a stored value outside them. */
export function recordingChoices(stored: number | null): RecordingChoice[] {
  if (stored === null || MAX_RECORDING_CHOICES.some((c) => c.seconds === stored)) return [...MAX_RECORDING_CHOICES];
  return [...MAX_RECORDING_CHOICES, { key: String(stored), seconds: stored, label: `${stored} sec` }];
}

/** A chosen greeting id counts only while the list holds it; a deleted one is none. */
export function chosenGreetingId(id: string | null | undefined, greetings: readonly { id: string }[]): string | null {
  return id && greetings.some((g) => g.id === id) ? id : null;
}
