// The queue's members: who is on it, removing one, adding teammates.
import { useTeamDirectory } from "../../../lib/numbers/useTeamDirectory";
import { ActionButton, PlainButton } from "../../../ui/foundations/buttons";
import { Avatar } from "../../../ui/foundations/Avatar";
import { DialogShell } from "../../../ui/foundations/DialogShell";
import { Icon } from "../../../ui/icons/Icon";
import { MemberPicker } from "../../../ui/pickers/MemberPicker";

export function MembersDialog({ memberIds, onChange, onClose }: { memberIds: readonly string[]; onChange: (ids: string[]) => void; onClose: () => void }) {
  const directory = useTeamDirectory();
  const chosen = new Set(memberIds);
  return (
    <DialogShell open onOpenChange={(open) => !open && onClose()} title="Members" width={480} footer={<ActionButton onClick={onClose}>Done</ActionButton>}>
      <p className="text-[13px] leading-[18px] text-fg-muted">Agents who take calls from this queue when they're logged in and available.</p>
      <ul className="flex flex-col divide-y divide-line" aria-label="Members">
        {memberIds.map((id) => {
          const m = directory.member(id);
          return (
            <li key={id} className="flex items-center gap-2.5 py-2" data-member={id}>
              <Avatar name={m?.name} email={m?.email} photoUrl={m?.photoUrl} teammate size={28} />
              <span className="flex min-w-0 flex-1 flex-col">
                <span className="truncate text-[13px]">{m?.name?.trim() || m?.email || "Member"}</span>
                {m?.email && <span className="truncate text-[12px] text-fg-muted">{m.email}</span>}
              </span>
              <PlainButton aria-label="Remove member" onClick={() => onChange(memberIds.filter((x) => x !== id))} className="flex size-7 items-center justify-center rounded-md text-fg-muted hover:bg-hover hover:text-fg">
                <Icon name="close" size={14} />
              </PlainButton>
            </li>
          );
        })}
      </ul>
      <MemberPicker triggerLabel="Add member" members={directory.members.filter((m) => !chosen.has(m.id))} onAdd={(picks) => onChange([...memberIds, ...picks.userIds.filter((id) => !chosen.has(id))])} />
    </DialogShell>
  );
}
