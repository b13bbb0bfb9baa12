// The Team tab's role cell: a plain label, the Admin/Member menu (roles
// off), or the role menu (roles on). A choice shows at once and returns to
// the previous value when the service refuses it.
import { useContext, useState } from "react";
import { openSettings, SettingsPlaceContext } from "../../../lib/settings";
import { Menu, MenuItem, MenuSeparator } from "../../../ui/foundations/Menu";
import { Select } from "../../../ui/foundations/Select";
import { error as showError, success as showSuccess } from "../../../ui/foundations/toastStore";
import { Icon } from "../../../ui/icons/Icon";
import { memberWrites } from "../hooks/memberWrites";
import { roleWrites } from "../hooks/useRoles";
import type { MemberActions, TeamMember } from "../model/members";
import { assignableRoles, roleOfMember, roleSummary, type Role } from "../model/roles";

const chip = "inline-flex max-w-full items-center gap-1 truncate rounded-md px-2 py-1 text-[13px] hover:bg-hover";

function PermissionMenu({ member, actions }: { member: TeamMember; actions: MemberActions }) {
  const [shown, setShown] = useState<string | null>(null);
  const value = shown ?? (member.role === "admin" ? "admin" : "member");
  if (member.role === "owner" || (!actions.promote && !actions.demote)) return <span className="px-2 text-fg-muted">{member.permission}</span>;
  const choose = async (next: "admin" | "member") => {
    if (next === value) return;
    setShown(next);
    const result = next === "admin" ? await memberWrites.promote(member.id) : await memberWrites.demote(member.id);
    setShown(null);
    if (result.success) showSuccess("Permission updated");
    else showError(result.error);
  };
  return (
    <Select
      ariaLabel={`Permission of ${member.name}`}
      value={value}
      align="start"
      options={[
        { key: "admin", label: "Admin" },
        { key: "member", label: "Member" },
      ]}
      onSelect={(k) => void choose(k as "admin" | "member")}
    />
  );
}

export function RoleMenu({ member, roles, canManageRoles }: { member: TeamMember; roles: readonly Role[]; canManageRoles: boolean }) {
  const [shown, setShown] = useState<Role | null>(null);
  const place = useContext(SettingsPlaceContext);
  const current = shown ?? roleOfMember(roles, member.id);
  const choose = async (role: Role) => {
    if (role.id === current?.id) return;
    setShown(role);
    const result = await roleWrites.assign(member.id, role);
    setShown(null);
    if (result.success) showSuccess(`${member.name} is now ${role.name}`);
    else showError(result.error);
  };
  return (
    <Menu
      width="wide"
      trigger={
        <button type="button" className={chip}>
          <span className="sr-only">{`Role of ${member.name}: `}</span>
          <span className="truncate">{current?.name ?? member.permission}</span>
          <Icon name="chevronDown" size={12} />
        </button>
      }
    >
      {assignableRoles(roles).map((role) => (
        <MenuItem key={role.id} size="tall" onSelect={() => void choose(role)}>
          <span className="flex w-full min-w-0 items-center gap-2">
            <span className="flex min-w-0 flex-1 flex-col">
              <span className="truncate">{role.name}</span>
              <span className="truncate text-[12px] text-fg-muted">{roleSummary(role)}</span>
            </span>
            {role.id === current?.id && <Icon name="check" size={14} />}
          </span>
        </MenuItem>
      ))}
      {canManageRoles && (
        <>
          <MenuSeparator />
          <MenuItem onSelect={() => (place ? place.navigate.show("roles") : openSettings("roles"))}>Manage roles</MenuItem>
        </>
      )}
    </Menu>
  );
}

export function RoleCell({ member, actions, rolesOn, roles, canManageRoles }: { member: TeamMember; actions: MemberActions; rolesOn: boolean; roles: readonly Role[]; canManageRoles: boolean }) {
  if (!rolesOn) return <PermissionMenu member={member} actions={actions} />;
  if (!actions.changeRole) return <span className="truncate px-2 text-fg-muted">{roleOfMember(roles, member.id)?.name ?? member.permission}</span>;
  return <RoleMenu member={member} roles={roles} canManageRoles={canManageRoles} />;
}
