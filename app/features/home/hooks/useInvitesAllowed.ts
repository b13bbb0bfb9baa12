import { useFlag } from "../../../lib/flags";
import { usePermissions } from "../../../lib/profile";

/** Invitations need the flag and the right to manage members. */
export function useInvitesAllowed(): boolean {
  const flag = useFlag("enable_team_invites");
  const { canManageMembers } = usePermissions();
  return flag && canManageMembers;
}
