import { describe, expect, it } from "vitest";
import { buildPermissions, type Permissions } from "./buildPermissions";

const NONE: Permissions = {
  isMember: true,
  isAdmin: false,
  isOwner: false,
  canManageNumbers: false,
  canManageMembers: false,
  canManageBilling: false,
  canEditCallFlows: false,
  canEditReceptionist: false,
  canManageTeamSettings: false,
  canManageOwners: false,
  canPlayRecordings: true,
  canViewAnalytics: false,
  canAsk: false,
};

const admin = { isAdmin: true, isOwner: false, permissions: null };
const ADMIN_DEFAULTS: Permissions = {
  ...NONE,
  isMember: false,
  isAdmin: true,
  canManageNumbers: true,
  canManageMembers: true,
  canManageBilling: true,
  canEditCallFlows: true,
  canEditReceptionist: true,
  canManageTeamSettings: true,
  canViewAnalytics: true,
  canAsk: true,
};

describe("buildPermissions", () => {
  it.each<[string, Parameters<typeof buildPermissions>[0], boolean | undefined, Permissions]>([
    ["no profile", null, true, NONE],
    ["admin, roles off", admin, false, ADMIN_DEFAULTS],
    ["admin, roles not given", { ...admin, permissions: ["play_recordings"] }, undefined, ADMIN_DEFAULTS],
    [
      "admin, roles on, list [play_recordings]",
      { ...admin, permissions: ["play_recordings"] },
      true,
      { ...NONE, isMember: false, isAdmin: true, canAsk: true },
    ],
    ["admin, roles on, no list", admin, true, ADMIN_DEFAULTS],
    [
      "member, roles on, empty list",
      { isAdmin: false, isOwner: false, permissions: [] },
      true,
      { ...NONE, canPlayRecordings: false },
    ],
    [
      "member, roles on, list with every name",
      {
        isAdmin: false,
        isOwner: false,
        permissions: [
          "manage_numbers", "manage_members", "manage_billing", "edit_call_flows", "edit_receptionist",
          "manage_team_settings", "manage_owners", "play_recordings", "view_team_analytics",
        ],
      },
      true,
      {
        ...ADMIN_DEFAULTS,
        isMember: true,
        isAdmin: false,
        canManageOwners: true,
        canAsk: false,
      },
    ],
    [
      "owner who is not an admin, roles off",
      { isAdmin: false, isOwner: true, permissions: null },
      false,
      { ...NONE, isOwner: true, canManageOwners: true, canViewAnalytics: true, canAsk: true },
    ],
  ])("%s", (_name, profile, roles, expected) => {
    expect(buildPermissions(profile, roles)).toEqual(expected);
  });
});
