import { useMemo } from "react";
import { createTableStore, useTableStore, type UserProfile } from "../db";
import { useFlag } from "../flags";
import { buildPermissions, type Permissions } from "./buildPermissions";
import { profileFromRow, type Profile } from "./profile";

const PROFILE_COLUMNS = [
  "full_name",
  "email",
  "profile_photo_url",
  "do_not_disturb_until",
  "fallback_number",
  "fallback_number_enabled",
  "is_admin",
  "is_owner",
  "is_team_creator",
  "permissions",
] as const;

export const profileTableStore = createTableStore<UserProfile>("user_profile", PROFILE_COLUMNS);

/** The signed-in user's profile (the first stored row), or null when none is stored. */
export function useProfile(): Profile | null {
  const { records } = useTableStore(profileTableStore);
  // Each emission of the live read is a new list (its rows may be the same, updated objects).
  return useMemo(() => (records[0] ? profileFromRow(records[0]) : null), [records]);
}

/** What the signed-in user may do, recomputed only when an input of the rule changes. */
export function usePermissions(): Permissions {
  const profile = useProfile();
  const rolesEnabled = useFlag("enable_roles");
  const hasProfile = profile !== null;
  const isAdmin = profile?.isAdmin ?? false;
  const isOwner = profile?.isOwner ?? false;
  const listKey = profile?.permissions ? JSON.stringify(profile.permissions) : null;
  return useMemo(
    () =>
      buildPermissions(
        hasProfile ? { isAdmin, isOwner, permissions: listKey === null ? null : (JSON.parse(listKey) as string[]) } : null,
        rolesEnabled,
      ),
    [hasProfile, isAdmin, isOwner, listKey, rolesEnabled],
  );
}
