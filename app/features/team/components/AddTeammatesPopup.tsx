// Adding teammates to a custom role: a searchable multi-select of the
// members who may take it. Adds run in list order; a failure stops them, and
// the ones not yet added stay ticked with the popup open.
import { useMemo, useState } from "react";
import { ActionButton, PlainButton } from "../../../ui/foundations/buttons";
import { Avatar } from "../../../ui/foundations/Avatar";
import { DialogShell } from "../../../ui/foundations/DialogShell";
import { SearchField } from "../../../ui/foundations/SearchField";
import { error as showError, success as showSuccess } from "../../../ui/foundations/toastStore";
import { Checkbox } from "../../../ui/inputs/Checkbox";
import { roleWrites } from "../hooks/useRoles";
import type { TeamMember } from "../model/members";
import { addCandidates, addedText, type Role } from "../model/roles";

export function AddTeammatesPopup({ role, roles, members, onClose }: { role: Role; roles: readonly Role[]; members: readonly TeamMember[]; onClose(): void }) {
  const candidates = useMemo(() => addCandidates(role, roles, members), [role, roles, members]);
  const [picked, setPicked] = useState<Set<string>>(new Set());
  const [query, setQuery] = useState("");
  const [adding, setAdding] = useState(false);
  const q = query.trim().toLowerCase();
  const shown = q ? candidates.filter((c) => c.member.name.toLowerCase().includes(q) || c.member.email.toLowerCase().includes(q)) : candidates;

  const toggle = (id: string) => {
    const next = new Set(picked);
    if (next.has(id)) next.delete(id);
    else next.add(id);
    setPicked(next);
  };

  const add = async () => {
    if (picked.size === 0 || adding) return;
    setAdding(true);
    const order = candidates.filter((c) => picked.has(c.member.id)).map((c) => c.member);
    const added: TeamMember[] = [];
    let failure: string | null = null;
    for (const member of order) {
      const result = await roleWrites.assign(member.id, role);
      if (!result.success) {
        failure = result.error;
        break;
      }
      added.push(member);
    }
    setAdding(false);
    if (failure === null) {
      showSuccess(addedText(added, role));
      onClose();
      return;
    }
    // Say what went through, and keep the rest ticked to try again.
    showError(added.length > 0 ? `${addedText(added, role)}. ${failure}` : failure);
    setPicked(new Set(order.filter((m) => !added.includes(m)).map((m) => m.id)));
  };

  return (
    <DialogShell
      open
      onOpenChange={(open) => !open && onClose()}
      title={`Add teammates to ${role.name}`}
      width={440}
      level="nested"
      footer={
        <>
          <span className="mr-auto max-w-[180px] text-[11px] leading-[14px] text-fg-muted">Admins, Supervisors and the owner change their role from Team.</span>
          <ActionButton variant="secondary" onClick={onClose}>
            Cancel
          </ActionButton>
          <ActionButton disabled={picked.size === 0 || adding} onClick={() => void add()}>
            {picked.size > 0 ? `Add ${picked.size}` : "Add"}
          </ActionButton>
        </>
      }
    >
      <SearchField value={query} onChange={setQuery} placeholder="Search team…" size="sm" />
      <div className="flex max-h-[280px] flex-col overflow-y-auto" role="group" aria-label="Teammates">
        {shown.map(({ member, from }) => (
          <PlainButton key={member.id} role="checkbox" aria-checked={picked.has(member.id)} aria-label={member.name} onClick={() => toggle(member.id)} className="flex items-center gap-2.5 rounded-md px-2 py-1.5 text-left hover:bg-hover">
            <Checkbox checked={picked.has(member.id)} />
            <Avatar name={member.name} email={member.email} photoUrl={member.photoUrl} teammate size={24} />
            <span className="min-w-0 flex-1 truncate text-[13px]">{member.name}</span>
            <span className="shrink-0 text-[12px] text-fg-muted">{from}</span>
          </PlainButton>
        ))}
        {shown.length === 0 && <p className="py-4 text-center text-[13px] text-fg-muted">No teammates found</p>}
      </div>
    </DialogShell>
  );
}
