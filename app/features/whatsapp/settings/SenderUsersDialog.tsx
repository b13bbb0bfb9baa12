import { useState } from "react";
import { ActionButton, PlainButton } from "../../../ui/foundations/buttons";
import { Avatar } from "../../../ui/foundations/Avatar";
import { DialogShell } from "../../../ui/foundations/DialogShell";
import { error as toastError, success as toastSuccess } from "../../../ui/foundations/toastStore";
import { Icon } from "../../../ui/icons/Icon";
import { MemberPicker } from "../../../ui/pickers/MemberPicker";
import { addSenderUsers, removeSenderUser } from "../api/senders";
import type { WhatsappSender } from "../hooks/useWhatsappRows";
import { useTeammates } from "./useTeammates";

export function SenderUsersDialog({ sender, onClose }: { sender: WhatsappSender; onClose: () => void }) {
  const teammates = useTeammates();
  const [busy, setBusy] = useState(false);
  const added = new Set(sender.users.map((u) => u.user_id));

  const add = async (ids: string[]) => {
    if (ids.length === 0) return;
    setBusy(true);
    const result = await addSenderUsers(sender.serverId, ids);
    setBusy(false);
    if (result.failed) toastError("Could not add that teammate");
    else toastSuccess(ids.length === 1 ? "User added" : "Users added");
  };

  const remove = async (userId: string) => {
    const result = await removeSenderUser(sender.serverId, userId);
    if (result.ok) toastSuccess("User removed");
    else toastError("Could not remove that teammate");
  };

  return (
    <DialogShell open onOpenChange={(open) => !open && onClose()} title="Users" width={480} footer={<ActionButton onClick={onClose}>Done</ActionButton>}>
      <p className="text-[13px] leading-[18px] text-fg-muted">
        These are the users who can read and reply to {sender.name} on WhatsApp. Anyone removed loses its conversations.
      </p>
      <ul className="flex flex-col divide-y divide-line" aria-label="Users of this sender">
        {sender.users.map((u) => (
          <li key={u.user_id} className="flex items-center gap-2.5 py-2" data-user={u.user_id}>
            <Avatar name={u.name} email={u.email} photoUrl={u.profile_photo_url} teammate size={28} />
            <span className="flex min-w-0 flex-1 flex-col">
              <span className="truncate text-[13px]">{u.name?.trim() || u.email}</span>
              <span className="truncate text-[12px] text-fg-muted">{u.email}</span>
            </span>
            <PlainButton aria-label="Remove user" onClick={() => void remove(u.user_id)} className="flex size-7 items-center justify-center rounded-md text-fg-muted hover:bg-hover hover:text-fg">
              <Icon name="close" size={14} />
            </PlainButton>
          </li>
        ))}
      </ul>
      <div className={busy ? "pointer-events-none opacity-60" : undefined}>
        <MemberPicker triggerLabel="Add user" members={teammates.filter((m) => !added.has(m.id))} onAdd={(picks) => void add(picks.userIds)} />
      </div>
    </DialogShell>
  );
}
