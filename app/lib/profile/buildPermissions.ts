import type { Profile } from "./profile";

export type PermissionName =
  | "see_all_numbers"
  | "play_recordings"
  | "view_team_analytics"
  | "edit_call_flows"
  | "edit_receptionist"
  | "manage_billing"
  | "manage_numbers"
  | "manage_members"
  | "manage_team_settings"
  | "manage_owners";

export interface Permissions {
  isMember: boolean;
  isAdmin: boolean;
  isOwner: boolean;
  canManageNumbers: boolean;
  canManageMembers: boolean;
  canManageBilling: boolean;
  canEditCallFlows: boolean;
  canEditReceptionist: boolean;
  canManageTeamSettings: boolean;
  canManageOwners: boolean;
  canPlayRecordings: boolean;
  canViewAnalytics: boolean;
  canAsk: boolean;
}

type ListMember = Exclude<keyof Permissions, "isMember" | "isAdmin" | "isOwner" | "canAsk">;

/** Each list-based member: the permission that grants it and its value when no list applies. */
const LIST_MEMBERS: ReadonlyArray<[ListMember, PermissionName, (admin: boolean, owner: boolean) => boolean]> = [
  ["canManageNumbers", "manage_numbers", (admin) => admin],
  ["canManageMembers", "manage_members", (admin) => admin],
  ["canManageBilling", "manage_billing", (admin) => admin],
  ["canEditCallFlows", "edit_call_flows", (admin) => admin],
  ["canEditReceptionist", "edit_receptionist", (admin) => admin],
  ["canManageTeamSettings", "manage_team_settings", (admin) => admin],
  ["canManageOwners", "manage_owners", (_admin, owner) => owner],
  ["canPlayRecordings", "play_recordings", () => true],
  ["canViewAnalytics", "view_team_analytics", (admin, owner) => admin || owner],
];

type PermissionSource = Pick<Profile, "isAdmin" | "isOwner" | "permissions">;

/**
 * What the user may do. The per-user list counts only when roles are on and
 * the profile has one (an empty list grants nothing); otherwise the role
 * defaults apply.
 */
export function buildPermissions(profile: PermissionSource | null | undefined, rolesEnabled = false): Permissions {
  const isAdmin = profile?.isAdmin ?? false;
  const isOwner = profile?.isOwner ?? false;
  const list = profile && rolesEnabled && profile.permissions ? new Set(profile.permissions) : null;
  const result = { isMember: !isAdmin, isAdmin, isOwner, canAsk: isAdmin || isOwner } as Permissions;
  for (const [member, name, fallback] of LIST_MEMBERS) {
    result[member] = list ? list.has(name) : fallback(isAdmin, isOwner);
  }
  return result;
}
