// Teammates as transfer targets and add-someone rows: every member but the
// signed-in user, sorted by display name.
export interface TeammateRow {
  userId: string;
  email: string;
  name?: string | null;
  profilePhotoUrl?: string | null;
}

export interface Teammate {
  userId: string;
  displayName: string;
  email: string;
  photoUrl: string | null;
}

const capitalise = (piece: string) => piece.charAt(0).toUpperCase() + piece.slice(1);

export function teammateDisplayName(name: string | null | undefined, email: string | null | undefined): string {
  const trimmed = (name ?? "").trim();
  if (trimmed) return trimmed;
  const local = (email ?? "").split("@")[0] ?? "";
  const pieces = local.split(/[._\-+]/).filter(Boolean);
  return pieces.length > 0 ? pieces.map(capitalise).join(" ") : "Teammate";
}

export function teammatesOf(rows: readonly TeammateRow[], myEmail: string | null | undefined): Teammate[] {
  const mine = (myEmail ?? "").toLowerCase();
  return rows
    .filter((r) => !mine || r.email.toLowerCase() !== mine)
    .map((r) => ({ userId: r.userId, displayName: teammateDisplayName(r.name, r.email), email: r.email, photoUrl: r.profilePhotoUrl || null }))
    .sort((a, b) => (a.displayName || a.email).localeCompare(b.displayName || b.email, undefined, { sensitivity: "base" }));
}
