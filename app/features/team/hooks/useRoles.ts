// The workspace's roles (read only while roles are switched on) and their writes.
import { useQuery } from "@tanstack/react-query";
import { assignRole, createRole, deleteRole, listRoles, queryClient, replaceRole, type ApiEnvelope } from "../../../lib/api";
import { setTeamUserRole } from "../../../lib/db";
import { useFlag } from "../../../lib/flags";
import { rolesFromReply, type Role, type RolesData } from "../model/roles";
import { guardedKind } from "./guard";

export const rolesKey = ["teamRoles"] as const;

async function fetchRoles(): Promise<RolesData> {
  const reply = await listRoles();
  if (!reply?.success) throw new Error(reply?.message || "Couldn't load the roles");
  return rolesFromReply(reply.data);
}

export function useRoles(): { roles: Role[]; customizable: string[]; loading: boolean } {
  const on = useFlag("enable_roles");
  const query = useQuery({ queryKey: rolesKey, queryFn: fetchRoles, enabled: on, refetchOnWindowFocus: true });
  return { roles: query.data?.roles ?? [], customizable: query.data?.customizable ?? [], loading: on && query.isPending };
}

const reread = () => queryClient.invalidateQueries({ queryKey: rolesKey });
const creating = guardedKind("Couldn't create the role");
const saving = guardedKind("Couldn't save the role");
const removing = guardedKind("Couldn't delete the role");
const assigning = guardedKind("Already changing a role");

export interface RoleFields {
  name: string;
  description: string;
  permissions: string[];
}

/** What one change does to a role: a permission switched, or a new name and description. */
export type RoleChange = { permission: string; on: boolean } | { name: string; description: string };

export function applyChange(role: Role, change: RoleChange): RoleFields {
  if ("permission" in change) {
    const rest = role.permissions.filter((p) => p !== change.permission);
    return { name: role.name, description: role.description ?? "", permissions: change.on ? [...rest, change.permission] : rest };
  }
  return { name: change.name, description: change.description, permissions: role.permissions };
}


export const roleWrites = {
  create: async (fields: RoleFields) => {
    const result = await creating(() => createRole(fields), {
      failureMessage: "Couldn't create the role",
      onSuccess: async (r) => {
        await reread();
        return { role: r.data && typeof r.data === "object" ? rolesFromReply({ roles: [r.data] }).roles[0] : undefined };
      },
    });
    if (result.success && !result.role) return { success: false as const, error: "The new role didn't come back" };
    return result;
  },
  /**
   * Saves one change of a custom role. The role is read again just before
   * the save, so a change another admin made since this page loaded is kept
   * rather than written over from the cache.
   */
  change: (customRoleId: string, change: RoleChange, read: () => Promise<RolesData> = fetchRoles) =>
    saving(
      async () => {
        const fresh = (await read()).roles.find((r) => r.customRoleId === customRoleId);
        if (!fresh) return { success: false, message: "This role is no longer here." } as ApiEnvelope<unknown>;
        return replaceRole(customRoleId, applyChange(fresh, change));
      },
      { failureMessage: "Couldn't save the role", onSuccess: async () => void (await reread()) },
    ),
  remove: (customRoleId: string) => removing(() => deleteRole(customRoleId), { failureMessage: "Couldn't delete the role", onSuccess: async () => void (await reread()) }),
  assign: (userId: string, role: Role) =>
    assigning(() => assignRole(userId, { role: role.baseRole, custom_role_id: role.customRoleId }), {
      failureMessage: "Couldn't change the role",
      onSuccess: async (r) => {
        const d = r.data && typeof r.data === "object" ? (r.data as { role?: unknown }) : {};
        await setTeamUserRole(userId, typeof d.role === "string" ? d.role : role.baseRole);
        await reread();
      },
    }),
};
