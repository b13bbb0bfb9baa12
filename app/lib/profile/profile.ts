import type { UserProfile } from "../db";

/** The signed-in user's profile as screens read it. */
export interface Profile {
  fullName: string | null;
  email: string | null;
  profilePhotoUrl: string | null;
  doNotDisturbUntil: string | null;
  fallbackNumber: string | null;
  fallbackNumberEnabled: boolean;
  isAdmin: boolean;
  isOwner: boolean;
  isTeamCreator: boolean;
  /** null when the column is empty, not JSON or not a list. */
  permissions: string[] | null;
}

/** The stored `permissions` text read as a list of names, or null. */
export function parsePermissions(text: unknown): string[] | null {
  if (typeof text !== "string" || text === "") return null;
  let value: unknown;
  try {
    value = JSON.parse(text);
  } catch {
    return null;
  }
  if (!Array.isArray(value)) return null;
  return value.filter((name): name is string => typeof name === "string");
}

function text(value: unknown): string | null {
  return typeof value === "string" ? value : null;
}

/** A `user_profile` row turned into the screens' profile. */
export function profileFromRow(row: Pick<UserProfile, "_getRaw">): Profile {
  const raw = (column: string) => row._getRaw(column);
  return {
    fullName: text(raw("full_name")),
    email: text(raw("email")),
    profilePhotoUrl: text(raw("profile_photo_url")),
    doNotDisturbUntil: text(raw("do_not_disturb_until")),
    fallbackNumber: text(raw("fallback_number")),
    fallbackNumberEnabled: raw("fallback_number_enabled") === true,
    isAdmin: raw("is_admin") === true,
    isOwner: raw("is_owner") === true,
    isTeamCreator: raw("is_team_creator") === true,
    permissions: parsePermissions(raw("permissions")),
  };
}
