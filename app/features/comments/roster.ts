// The teammates of a conversation: the users of its number or sender.

export interface RosterPerson {
  id: string;
  name: string;
  photoUrl: string | null;
}

/** The trimmed name; else one made from the e-mail's local part; else "Teammate". */
export function personName(person: { name?: unknown; email?: unknown } | null | undefined): string {
  const name = typeof person?.name === "string" ? person.name.trim() : "";
  if (name) return name;
  const email = typeof person?.email === "string" ? person.email.trim() : "";
  const pieces = (email.split("@")[0] ?? "").split(/[._+-]+/).filter(Boolean);
  if (pieces.length > 0) return pieces.map((p) => p.charAt(0).toUpperCase() + p.slice(1)).join(" ");
  return "Teammate";
}

/** Roster people from a stored users list; entries without a user id are skipped. */
export function rosterFromUsers(users: readonly unknown[]): RosterPerson[] {
  const people: RosterPerson[] = [];
  for (const entry of users) {
    if (!entry || typeof entry !== "object") continue;
    const user = entry as Record<string, unknown>;
    const id = typeof user.user_id === "string" ? user.user_id : typeof user.id === "string" ? user.id : "";
    if (!id || people.some((p) => p.id === id)) continue;
    const photo = user.profile_photo_url;
    people.push({ id, name: personName(user), photoUrl: typeof photo === "string" && photo ? photo : null });
  }
  return people;
}

/** The people a comment box offers after "@": everyone but the viewer, by name. */
export function mentionCandidates(roster: readonly RosterPerson[], viewerId: string | null): RosterPerson[] {
  return roster.filter((p) => p.id !== viewerId).sort((a, b) => a.name.localeCompare(b.name));
}
