// The "Roles" tab: every role with what it allows and who holds it.
import { useContext, useState } from "react";
import { SettingsPlaceContext } from "../../../lib/settings";
import { MenuItem } from "../../../ui/foundations/Menu";
import { error as showError, success as showSuccess } from "../../../ui/foundations/toastStore";
import { matching, RowActionsMenu, SettingsListPage, SettingsListRow, useListSearch } from "../../settings";
import { roleWrites, useRoles } from "../hooks/useRoles";
import { useTeamMembers } from "../hooks/useTeamMembers";
import { defaultRole, deleteRoleText, isBuiltIn, roleSummary, type Role } from "../model/roles";
import { FaceStack } from "./FaceStack";
import { RoleDialog, type RoleDialogMode } from "./RoleDialog";

const COLUMNS = [{ label: "Role" }, { label: "What they can do" }, { label: "Teammates" }, { label: "Actions", align: "right" as const }];
const TEMPLATE = "minmax(0,1.3fr) minmax(0,1.4fr) 130px 64px";
const NOUN = { singular: "role", plural: "roles" };
const matchesRole = matching<Role>((r, q) => r.name.toLowerCase().includes(q));

/** Deletes a custom role after the browser's confirmation; true when it went. */
export async function deleteRoleConfirmed(role: Role, confirm: (m: string) => boolean): Promise<boolean> {
  if (!confirm(deleteRoleText(role))) return false;
  const result = await roleWrites.remove(role.customRoleId!);
  if (!result.success) {
    showError(result.error);
    return false;
  }
  showSuccess(`${role.name} deleted`);
  return true;
}

export function RolesTab({ confirm = (m: string) => window.confirm(m) }: { confirm?: (message: string) => boolean }) {
  const { roles, customizable, loading } = useRoles();
  const { members } = useTeamMembers();
  const place = useContext(SettingsPlaceContext);
  const { shown, search } = useListSearch(roles, matchesRole);
  const [dialog, setDialog] = useState<RoleDialogMode | null>(null);
  const fallback = defaultRole(roles);
  const openRole = (role: Role) => place?.navigate.open({ kind: "role", id: role.id });

  return (
    <>
      <SettingsListPage
        description="A role is a set of permissions. Everyone on the team has exactly one."
        noun={NOUN}
        {...search}
        loading={loading}
        action={{ label: "New role", onClick: () => setDialog({ kind: "new", from: null }) }}
        columns={COLUMNS}
        columnTemplate={TEMPLATE}
      >
        {shown.map((role) => (
          <SettingsListRow key={role.id} columnTemplate={TEMPLATE} label={role.name} onClick={() => openRole(role)}>
            <span className="flex min-w-0 flex-col">
              <span className="flex items-center gap-2">
                <span className="truncate font-medium">{role.name}</span>
                {role === fallback && <span className="rounded-full bg-sunken px-1.5 py-0.5 text-[11px] font-medium text-fg-muted">Default</span>}
              </span>
              <span className="truncate text-[12px] text-fg-muted">{isBuiltIn(role) ? "Built in" : (role.description ?? "Your team's role")}</span>
            </span>
            <span className="truncate text-fg-muted">{roleSummary(role)}</span>
            <span onClick={(e) => e.stopPropagation()}>
              <FaceStack people={role.userIds.map((id) => members.find((m) => m.id === id)).filter((m) => m !== undefined)} empty="Nobody yet" />
            </span>
            <RowActionsMenu label="Role actions" available={role.baseRole !== "owner"}>
              <MenuItem onSelect={() => setDialog({ kind: "new", from: role })}>Duplicate</MenuItem>
              {!isBuiltIn(role) && (
                <MenuItem tone="destructive" onSelect={() => void deleteRoleConfirmed(role, confirm)}>
                  Delete role
                </MenuItem>
              )}
            </RowActionsMenu>
          </SettingsListRow>
        ))}
        {roles.length > 0 && <p className="px-3 pt-3 text-[12px] text-fg-muted">Built-in roles can't be edited. Duplicate one to start your own.</p>}
      </SettingsListPage>
      {dialog && <RoleDialog mode={dialog} roles={roles} customizable={customizable} onClose={() => setDialog(null)} onCreated={openRole} />}
    </>
  );
}
