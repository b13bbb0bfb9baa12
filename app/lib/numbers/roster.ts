// A number's users as a small roster: names, photos and who is on line.
import type { NumberUser } from "./numberDetail";

export interface RosterEntry {
  id: string;
  name: string;
  photoUrl: string | null;
  online: boolean;
}

/** The trimmed name, else the e-mail's local part in capitalised pieces, else "Teammate". */
export function rosterName(name: string | null | undefined, email: string | null | undefined): string {
  const trimmed = name?.trim();
  if (trimmed) return trimmed;
  const local = (email ?? "").split("@")[0] ?? "";
  const pieces = local.split(/[._\-+]/).filter((p) => p !== "");
  if (pieces.length > 0) return pieces.map((p) => p.charAt(0).toUpperCase() + p.slice(1)).join(" ");
  return "Teammate";
}

/**
 * The roster of a number: empty below two users; the signed-in user and
 * members seen within the presence window count as on line; on line first,
 * then by name.
 */
export function buildRoster(users: readonly NumberUser[], selfId: string | null, lastSeen: Readonly<Record<string, number>>, now: number, ttlMs: number): RosterEntry[] {
  if (users.length < 2) return [];
  const entries = users.map((u) => {
    const seen = lastSeen[u.user_id];
    return {
      id: u.user_id,
      name: rosterName(u.name, u.email),
      photoUrl: u.profile_photo_url,
      online: u.user_id === selfId || (seen !== undefined && now - seen < ttlMs),
    };
  });
  return entries.sort((a, b) => Number(b.online) - Number(a.online) || a.name.localeCompare(b.name));
}
