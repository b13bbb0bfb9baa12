// The "Team" tab: every member with role, extension and join date, and what
// the signed-in user may do to each.
import { useState } from "react";
import { useStore } from "zustand";
import { useFlag } from "../../../lib/flags";
import { usePermissions } from "../../../lib/profile";
import { openSettings } from "../../../lib/settings";
import { currentUserStore } from "../../../lib/stores/current-user-store";
import { Avatar } from "../../../ui/foundations/Avatar";
import { MenuItem } from "../../../ui/foundations/Menu";
import {
  error as showError,
  success as showSuccess,
} from "../../../ui/foundations/toastStore";
import {
  RowActionsMenu,
  SettingsListPage,
  SettingsListRow,
  useListSearch,
} from "../../settings";
import { memberWrites } from "../hooks/memberWrites";
import { useRoles } from "../hooks/useRoles";
import { useTeamMembers } from "../hooks/useTeamMembers";
import {
  allowedActions,
  isSelf,
  searchMembers,
  type MemberActions,
  type TeamMember,
} from "../model/members";
import { RoleCell } from "./RoleCell";
import { TeammateDialog } from "./TeammateDialog";
import { VirtualRows } from "./VirtualRows";

const NOUN = { singular: "teammate", plural: "teammates" };

type Confirm = (message: string) => boolean;

async function act(
  question: string,
  run: () => Promise<{ success: boolean; error?: string }>,
  done: string,
  confirm: Confirm,
) {
  if (!confirm(question)) return;
  const result = await run();
  if (result.success) showSuccess(done);
  else showError(result.error ?? "");
}

function ActionsMenu({
  member,
  actions,
  confirm,
}: {
  member: TeamMember;
  actions: MemberActions;
  confirm: Confirm;
}) {
  return (
    <RowActionsMenu
      label="Teammate actions"
      width="menu"
      available={actions.resend || actions.transfer || actions.remove}
    >
      {actions.resend && (
        <MenuItem
          onSelect={() =>
            void act(
              `Send ${member.email} a new invite link? The one they have now will stop working.`,
              () => memberWrites.resend(member.id),
              "Invite sent",
              confirm,
            )
          }
        >
          Resend invite
        </MenuItem>
      )}
      {actions.transfer && (
        <MenuItem
          onSelect={() =>
            void act(
              `${member.name} will become the team owner and you will become an admin. You can't undo this yourself.`,
              () => memberWrites.transfer(member.id),
              "Ownership transferred",
              confirm,
            )
          }
        >
          Transfer ownership
        </MenuItem>
      )}
      {actions.remove &&
        (member.invitePending ? (
          <MenuItem
            tone="destructive"
            onSelect={() =>
              void act(
                `Cancel ${member.email}'s invite? Their link will stop working.`,
                () => memberWrites.remove(member.id),
                "Invite cancelled",
                confirm,
              )
            }
          >
            Cancel invite
          </MenuItem>
        ) : (
          <MenuItem
            tone="destructive"
            onSelect={() =>
              void act(
                `Remove ${member.name} from the team?`,
                () => memberWrites.remove(member.id),
                "Removed from team",
                confirm,
              )
            }
          >
            Remove from team
          </MenuItem>
        ))}
    </RowActionsMenu>
  );
}

export function TeamTab({
  confirm = (m) => window.confirm(m),
}: {
  confirm?: Confirm;
}) {
  const { members, loaded } = useTeamMembers();
  const permissions = usePermissions();
  const selfId = useStore(currentUserStore, (s) => s.userId);
  const rolesOn = useFlag("enable_roles");
  const invitesOn = useFlag("enable_team_invites");
  const extensionsOn = useFlag("enable_extensions");
  const { roles } = useRoles();
  const { shown, search } = useListSearch(members, searchMembers);
  const [open, setOpen] = useState<string | null>(null);
  const canManageRoles = rolesOn && permissions.canManageMembers;

  const columns = [
    { label: "User" },
    { label: rolesOn ? "Role" : "Permission" },
    ...(extensionsOn ? [{ label: "Ext." }] : []),
    { label: "Date joined" },
    { label: "Actions", align: "right" as const },
  ];
  const template = [
    "minmax(0,1.8fr)",
    "minmax(0,1fr)",
    ...(extensionsOn ? ["64px"] : []),
    "150px",
    "64px",
  ].join(" ");
  const rowOpens = extensionsOn && permissions.canManageMembers;
  const opened = open ? members.find((m) => m.id === open) : undefined;
  const cell = (m: TeamMember) => (
    <RoleCell
      member={m}
      actions={allowedActions(m, selfId, permissions, invitesOn)}
      rolesOn={rolesOn}
      roles={roles}
      canManageRoles={canManageRoles}
    />
  );

  return (
    <>
      <SettingsListPage
        description={
          extensionsOn
            ? "Everyone in the workspace, their role, and the extension callers dial to reach them."
            : "Everyone in the workspace, and what each of them can do."
        }
        noun={NOUN}
        {...search}
        loading={!loaded}
        action={
          invitesOn && permissions.canManageMembers
            ? {
                label: "Invite",
                onClick: () => openSettings("team", "invite-teammate"),
              }
            : undefined
        }
        columns={columns}
        columnTemplate={template}
      >
        <VirtualRows
          items={shown}
          estimate={53}
          keyOf={(m) => m.id}
          render={(m) => {
            const actions = allowedActions(m, selfId, permissions, invitesOn);
            return (
              <SettingsListRow
                columnTemplate={template}
                label={m.name}
                onClick={rowOpens ? () => setOpen(m.id) : undefined}
              >
                <span className="flex min-w-0 items-center gap-2.5">
                  <Avatar
                    name={m.name}
                    email={m.email}
                    photoUrl={m.photoUrl}
                    teammate
                    size={28}
                  />
                  <span className="flex min-w-0 flex-col">
                    <span className="truncate font-medium">
                      {m.name}
                      {isSelf(m, selfId) && (
                        <span className="ml-1 text-fg-muted">[You]</span>
                      )}
                    </span>
                    <span className="truncate text-[12px] text-fg-muted">
                      {m.email}
                    </span>
                  </span>
                </span>
                <span className="min-w-0" onClick={(e) => e.stopPropagation()}>
                  {cell(m)}
                </span>
                {extensionsOn && (
                  <span className="text-fg-muted tabular-nums">
                    {m.extension ?? "—"}
                  </span>
                )}
                <span className="text-fg-muted">{m.joined}</span>
                <ActionsMenu member={m} actions={actions} confirm={confirm} />
              </SettingsListRow>
            );
          }}
        />
      </SettingsListPage>
      {opened && (
        <TeammateDialog
          member={opened}
          members={members}
          roleCell={cell(opened)}
          onClose={() => setOpen(null)}
        />
      )}
    </>
  );
}
