// How teammates are named and shown in the inbox.

export interface PersonSource {
  userId: string;
  name?: string | null;
  email?: string | null;
  photoUrl?: string | null;
}

export interface Person {
  id: string;
  name: string;
  photoUrl: string | null;
}

/** The trimmed name; else the e-mail's local part split at ".", "_", "-" and "+", each piece capitalised; else "Teammate". */
export function displayName(source: { name?: string | null; email?: string | null } | null | undefined): string {
  const name = (source?.name ?? "").trim();
  if (name) return name;
  const local = (source?.email ?? "").trim().split("@")[0] ?? "";
  const pieces = local.split(/[._+-]+/).filter(Boolean);
  if (pieces.length > 0) return pieces.map((p) => p.charAt(0).toUpperCase() + p.slice(1)).join(" ");
  return "Teammate";
}

export function personOf(source: PersonSource): Person {
  return { id: source.userId, name: displayName(source), photoUrl: source.photoUrl || null };
}

export type People = ReadonlyMap<string, Person>;

/**
 * The roster of a number or sender: its `users` JSON list of
 * {user_id, name, email, profile_photo_url}; anything unreadable is left out.
 */
export function rosterOf(users: unknown): Person[] {
  if (!Array.isArray(users)) return [];
  const people: Person[] = [];
  for (const user of users) {
    if (typeof user !== "object" || user === null) continue;
    const u = user as Record<string, unknown>;
    if (typeof u.user_id !== "string" || u.user_id === "") continue;
    people.push(
      personOf({
        userId: u.user_id,
        name: typeof u.name === "string" ? u.name : null,
        email: typeof u.email === "string" ? u.email : null,
        photoUrl: typeof u.profile_photo_url === "string" ? u.profile_photo_url : null,
      }),
    );
  }
  return people;
}
