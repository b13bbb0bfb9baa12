import { useState } from "react";
import { useNumberDetail, useNumberUpdates, useTeamDirectory } from "../../../lib/numbers";
import { ActionButton, PlainButton } from "../../../ui/foundations/buttons";
import { Avatar } from "../../../ui/foundations/Avatar";
import { DialogShell } from "../../../ui/foundations/DialogShell";
import { error as toastError, success as toastSuccess, toastResult } from "../../../ui/foundations/toastStore";
import { Icon } from "../../../ui/icons/Icon";
import { MemberPicker } from "../../../ui/pickers/MemberPicker";

export function UsersDialog({ numberId, onClose }: { numberId: string; onClose: () => void }) {
  const { detail } = useNumberDetail(numberId);
  const updates = useNumberUpdates(numberId, { guard: false });
  const directory = useTeamDirectory();
  const [adding, setAdding] = useState(false);
  const users = detail?.users ?? [];
  const userIds = new Set(users.map((u) => u.user_id));

  // One add per picked member, by e-mail, in pick order; the first failure stops the rest.
  const add = async (ids: string[]) => {
    const emails = ids.map((id) => directory.member(id)?.email).filter((e): e is string => Boolean(e));
    if (emails.length === 0) return;
    setAdding(true);
    for (const email of emails) {
      const result = await updates.addUser(email);
      if (!result.success) {
        setAdding(false);
        toastError(result.error);
        return;
      }
    }
    setAdding(false);
    toastSuccess(emails.length === 1 ? "User added" : "Users added");
  };

  return (
    <DialogShell
      open
      onOpenChange={(open) => !open && onClose()}
      title="Users"
      width={480}
      footer={<ActionButton onClick={onClose}>Done</ActionButton>}
    >
      <p className="text-[13px] leading-[18px] text-fg-muted">These are the users who can access this number and use it to make phone calls.</p>
      <ul className="flex flex-col divide-y divide-line" aria-label="Users of this number">
        {users.map((u) => (
          <li key={u.user_id} className="flex items-center gap-2.5 py-2" data-user={u.user_id}>
            <Avatar name={u.name} email={u.email} photoUrl={u.profile_photo_url} teammate size={28} />
            <span className="flex min-w-0 flex-1 flex-col">
              <span className="truncate text-[13px]">{u.name?.trim() || u.email}</span>
              <span className="truncate text-[12px] text-fg-muted">{u.email}</span>
            </span>
            <PlainButton
              aria-label="Remove user"
              onClick={() => void toastResult(updates.removeUser(u.user_id), "User removed")}
              className="flex size-7 items-center justify-center rounded-md text-fg-muted hover:bg-hover hover:text-fg"
            >
              <Icon name="close" size={14} />
            </PlainButton>
          </li>
        ))}
      </ul>
      <div className={adding ? "pointer-events-none opacity-60" : undefined}>
        <MemberPicker triggerLabel="Add user" members={directory.members.filter((m) => !userIds.has(m.id))} onAdd={(picks) => void add(picks.userIds)} />
      </div>
    </DialogShell>
  );
}
