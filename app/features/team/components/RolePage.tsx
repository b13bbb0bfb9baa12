// A role's page: its permission switches, holders, and for custom roles
// rename, adding and removing teammates, and delete.
import { useState } from "react";
import { SettingsDrillPage } from "../../settings";
import { ActionButton, PlainButton } from "../../../ui/foundations/buttons";
import { Avatar } from "../../../ui/foundations/Avatar";
import { error as showError, success as showSuccess } from "../../../ui/foundations/toastStore";
import { Switch } from "../../../ui/inputs/Switch";
import { roleWrites, useRoles } from "../hooks/useRoles";
import { useTeamMembers } from "../hooks/useTeamMembers";
import { defaultRole, isBuiltIn, PERMISSION_GROUPS, type Role } from "../model/roles";
import { AddTeammatesPopup } from "./AddTeammatesPopup";
import { RoleDialog, type RoleDialogMode } from "./RoleDialog";
import { deleteRoleConfirmed } from "./RolesTab";

export function RolePage({ roleId, onBack, onOpenRole, confirm = (m: string) => window.confirm(m) }: { roleId: string; onBack(): void; onOpenRole(role: Role): void; confirm?: (m: string) => boolean }) {
  const { roles, customizable, loading } = useRoles();
  const { members } = useTeamMembers();
  const [pending, setPending] = useState<{ permission: string; on: boolean } | null>(null);
  const [dialog, setDialog] = useState<RoleDialogMode | null>(null);
  const [adding, setAdding] = useState(false);
  const role = roles.find((r) => r.id === roleId);
  if (!role) return loading ? null : <SettingsDrillPage onBack={onBack}>{<p className="py-8 text-center text-[13px] text-fg-muted">This role is no longer here.</p>}</SettingsDrillPage>;
  const builtIn = isBuiltIn(role);
  const holders = role.userIds.map((id) => members.find((m) => m.id === id)).filter((m) => m !== undefined);
  const has = (p: string) => (pending?.permission === p ? pending.on : role.permissions.includes(p));

  const flip = async (permission: string, on: boolean) => {
    if (pending || builtIn) return;
    setPending({ permission, on });
    const result = await roleWrites.change(role.customRoleId!, { permission, on });
    setPending(null);
    if (!result.success) showError(result.error);
  };
  const removeHolder = async (memberId: string, name: string) => {
    const member = defaultRole(roles);
    if (!member) return;
    const result = await roleWrites.assign(memberId, member);
    if (result.success) showSuccess(`${name} is a Member now`);
    else showError(result.error);
  };

  return (
    <SettingsDrillPage onBack={onBack}>
      <div className="flex flex-col gap-6" data-role-page={role.id}>
        <header className="flex flex-wrap items-start justify-between gap-3">
          <div className="flex min-w-0 flex-col gap-1">
            <h2 className="flex items-center gap-2 text-[20px] leading-[28px] font-semibold">
              {role.name}
              {builtIn && <span className="rounded-full bg-sunken px-2 py-0.5 text-[11px] font-medium text-fg-muted">Built in</span>}
            </h2>
            {role.description && <p className="text-[13px] text-fg-muted">{role.description}</p>}
          </div>
          <div className="flex gap-2">
            {!builtIn && (
              <ActionButton variant="secondary" onClick={() => setDialog({ kind: "rename", role })}>
                Rename
              </ActionButton>
            )}
            {role.baseRole !== "owner" && (
              <ActionButton variant="secondary" onClick={() => setDialog({ kind: "new", from: role })}>
                Duplicate
              </ActionButton>
            )}
          </div>
        </header>
        {builtIn && <p className="rounded-lg bg-sunken px-3 py-2 text-[13px] text-fg-muted">Built-in roles can't be changed. Duplicate this one to make your own.</p>}
        {PERMISSION_GROUPS.map((group) => (
          <section key={group.title} className="flex flex-col gap-1">
            <h3 className="text-[14px] font-semibold">{group.title}</h3>
            {group.description && <p className="text-[12px] text-fg-muted">{group.description}</p>}
            <div className="mt-1 flex flex-col divide-y divide-line rounded-lg border border-line">
              {group.items.map((item) => (
                <div key={item.permission} className="flex items-center justify-between gap-4 px-4 py-3">
                  <span className="flex flex-col gap-0.5">
                    <span className="text-[13px] font-medium">{item.title}</span>
                    <span className="text-[12px] text-fg-muted">{item.description}</span>
                  </span>
                  <Switch checked={has(item.permission)} label={item.title} disabled={builtIn || pending !== null} onChange={(on) => void flip(item.permission, on)} />
                </div>
              ))}
            </div>
          </section>
        ))}
        {role.permissions.includes("manage_members") && (
          <section className="flex flex-col gap-1">
            <h3 className="text-[14px] font-semibold">Everything else</h3>
            <p className="text-[13px] text-fg-muted">Buys and releases numbers, manages teammates and the workspace.</p>
            {role.baseRole === "owner" && <p className="text-[13px] text-fg-muted">Only an owner transfers ownership or deletes the workspace.</p>}
          </section>
        )}
        <section className="flex flex-col gap-2">
          <div className="flex items-center justify-between">
            <h3 className="text-[14px] font-semibold">Teammates with this role</h3>
            {!builtIn && (
              <PlainButton onClick={() => setAdding(true)} className="text-[13px] font-medium text-accent hover:underline">
                + Add teammates
              </PlainButton>
            )}
          </div>
          {holders.length === 0 ? (
            <p className="text-[13px] text-fg-muted">{builtIn ? "Nobody has it yet. Give it to someone from Team." : "Nobody has it yet. Add the teammates who should work this way."}</p>
          ) : (
            <ul className="flex flex-col divide-y divide-line rounded-lg border border-line">
              {holders.map((m) => (
                <li key={m.id} className="flex items-center gap-3 px-4 py-2.5" aria-label={m.name}>
                  <Avatar name={m.name} email={m.email} photoUrl={m.photoUrl} teammate size={28} />
                  <span className="flex min-w-0 flex-1 flex-col">
                    <span className="truncate text-[13px] font-medium">{m.name}</span>
                    <span className="truncate text-[12px] text-fg-muted">{m.email}</span>
                  </span>
                  {!builtIn && (
                    <ActionButton variant="secondary" onClick={() => void removeHolder(m.id, m.name)}>
                      Remove
                    </ActionButton>
                  )}
                </li>
              ))}
            </ul>
          )}
        </section>
        {!builtIn && (
          <section className="flex items-center justify-between gap-3 border-t border-line pt-4">
            <span className="text-[12px] text-fg-muted">Its teammates become Members first.</span>
            <ActionButton variant="destructive" onClick={() => void deleteRoleConfirmed(role, confirm).then((gone) => gone && onBack())}>
              Delete role
            </ActionButton>
          </section>
        )}
      </div>
      {dialog && <RoleDialog mode={dialog} roles={roles} customizable={customizable} onClose={() => setDialog(null)} onCreated={onOpenRole} />}
      {adding && <AddTeammatesPopup role={role} roles={roles} members={members} onClose={() => setAdding(false)} />}
    </SettingsDrillPage>
  );
}
