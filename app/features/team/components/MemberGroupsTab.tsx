// The "Member groups" tab: named sets of teammates to ring or assign together.
import { useState } from "react";
import { MenuItem } from "../../../ui/foundations/Menu";
import { error as showError, success as showSuccess } from "../../../ui/foundations/toastStore";
import { matching, RowActionsMenu, SettingsListPage, SettingsListRow, useListSearch } from "../../settings";
import { groupWrites, useMemberGroups, type Group } from "../hooks/useMemberGroups";
import { useTeamMembers } from "../hooks/useTeamMembers";
import { FaceStack } from "./FaceStack";
import { GroupDialog } from "./GroupDialog";

const COLUMNS = [{ label: "Group" }, { label: "Members" }, { label: "Actions", align: "right" as const }];
const TEMPLATE = "minmax(0,1.4fr) minmax(0,1fr) 64px";
const NOUN = { singular: "member group", plural: "member groups" };
const matchesGroup = matching<Group>((g, q) => g.name.toLowerCase().includes(q));

export function MemberGroupsTab({ confirm = (m: string) => window.confirm(m) }: { confirm?: (message: string) => boolean }) {
  const { groups, loaded } = useMemberGroups();
  const { members } = useTeamMembers();
  const { shown, search } = useListSearch(groups, matchesGroup);
  const [editing, setEditing] = useState<{ group: Group | null } | null>(null);

  const remove = async (group: Group) => {
    if (!confirm(`Delete "${group.name}"? This can't be undone.`)) return;
    const result = await groupWrites.remove(group.id);
    if (result.success) showSuccess("Group deleted");
    else showError(result.error);
  };

  return (
    <>
      <SettingsListPage
        description="Named sets of teammates, to ring or assign together."
        noun={NOUN}
        {...search}
        loading={!loaded}
        action={{ label: "Add group", onClick: () => setEditing({ group: null }) }}
        columns={COLUMNS}
        columnTemplate={TEMPLATE}
      >
        {shown.map((g) => {
          const people = g.memberUserIds.map((id) => members.find((m) => m.id === id)).filter((m) => m !== undefined);
          return (
            <SettingsListRow key={g.id} columnTemplate={TEMPLATE} label={g.name} onClick={() => setEditing({ group: g })}>
              <span className="flex min-w-0 items-center gap-2.5">
                <span className="text-[20px] leading-none">{g.emoji}</span>
                <span className="flex min-w-0 flex-col">
                  <span className="truncate font-medium">{g.name}</span>
                  <span className="text-[12px] text-fg-muted">
                    {g.memberUserIds.length} {g.memberUserIds.length === 1 ? "member" : "members"}
                  </span>
                </span>
              </span>
              <span onClick={(e) => e.stopPropagation()}>
                <FaceStack people={people} />
              </span>
              <RowActionsMenu label="Group actions">
                <MenuItem onSelect={() => setEditing({ group: g })}>Edit group</MenuItem>
                <MenuItem tone="destructive" onSelect={() => void remove(g)}>
                  Delete group
                </MenuItem>
              </RowActionsMenu>
            </SettingsListRow>
          );
        })}
      </SettingsListPage>
      {editing && <GroupDialog key={editing.group?.id ?? "new"} group={editing.group} members={members} onClose={() => setEditing(null)} />}
    </>
  );
}
