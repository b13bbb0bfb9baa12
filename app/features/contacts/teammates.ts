// How a teammate is named on the Contacts screens.
import type { TeamUser } from "../../lib/db";

/** The trimmed name; else the e-mail's local part split at ".", "_", "-" and "+", each piece capitalised; else "Teammate". */
export function teammateDisplayName(member: { name?: string | null; email?: string | null } | null | undefined): string {
  const name = (member?.name ?? "").trim();
  if (name) return name;
  const local = (member?.email ?? "").trim().split("@")[0] ?? "";
  const pieces = local.split(/[._+-]+/).filter(Boolean);
  if (pieces.length > 0) return pieces.map((p) => p.charAt(0).toUpperCase() + p.slice(1)).join(" ");
  return "Teammate";
}

/** A note's author as its tooltip names them: the first word of the display name. */
export function noteAuthorName(member: { name?: string | null; email?: string | null }): string {
  return teammateDisplayName(member).split(/\s+/)[0] ?? "Teammate";
}

/** The member with that user id. */
export function memberById(members: readonly TeamUser[], userId: string | null | undefined): TeamUser | null {
  if (!userId) return null;
  return members.find((m) => m.userId === userId) ?? null;
}
