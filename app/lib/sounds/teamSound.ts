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
/** The service's creation time orders the library; the local store time stands in without it. */
const createdTime = (row: Sound) => {
  const service = row.apiCreatedAt ? Date.parse(row.apiCreatedAt) : NaN;
  return Number.isNaN(service) ? timeOf(row.createdAt) : service;
};

export function teamSoundFromRow(row: Sound): TeamSound {
  return {
    id: row.serverId,
    name: row.name ?? "",
    url: row.audioUrl ? row.audioUrl : null,
    duration: typeof row.duration === "number" ? row.duration : null,
    saved: row.saved === true,
    createdAt: createdTime(row),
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
