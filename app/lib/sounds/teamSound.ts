// A library sound as screens show it, from its local row.
import type { Sound } from "../db";

export interface TeamSound {
  id: string;
  name: string;
  url: string | null;
  duration: number | null;
  saved: boolean;
  createdAt: number;
}

const timeOf = (v: unknown) => (v instanceof Date ? v.getTime() : typeof v === "number" ? v : 0);

export function teamSoundFromRow(row: Sound): TeamSound {
  return {
    id: row.serverId,
    name: row.name ?? "",
    url: row.audioUrl ? row.audioUrl : null,
    duration: typeof row.duration === "number" ? row.duration : null,
    saved: row.saved === true,
    createdAt: timeOf(row.createdAt),
  };
}

/** The library: saved sounds, newest first. */
export function librarySounds(all: readonly TeamSound[]): TeamSound[] {
  return all.filter((s) => s.saved).sort((a, b) => b.createdAt - a.createdAt);
}

export function matchesName(sound: { name: string }, query: string): boolean {
  const q = query.trim().toLowerCase();
  return q === "" || sound.name.toLowerCase().includes(q);
}
