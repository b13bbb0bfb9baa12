// "New member group" / "Edit member group": emoji, name and the ticked teammates.
import { useMemo, useState } from "react";
import { ActionButton, PlainButton } from "../../../ui/foundations/buttons";
import { Avatar } from "../../../ui/foundations/Avatar";
import { DialogShell } from "../../../ui/foundations/DialogShell";
import { TextInput } from "../../../ui/foundations/fields";
import { dialogLevels } from "../../../ui/foundations/levels";
import { error as showError, success as showSuccess } from "../../../ui/foundations/toastStore";
import { Checkbox } from "../../../ui/inputs/Checkbox";
import { EmojiField } from "../../../ui/pickers/EmojiField";
import { GROUP_EMOJI, groupWrites, type Group } from "../hooks/useMemberGroups";
import type { TeamMember } from "../model/members";

export function GroupDialog({ group, members, onClose }: { group: Group | null; members: readonly TeamMember[]; onClose(): void }) {
  const [emoji, setEmoji] = useState(group?.emoji ?? GROUP_EMOJI);
  const [name, setName] = useState(group?.name ?? "");
  const [picked, setPicked] = useState<Set<string>>(() => new Set(group?.memberUserIds ?? []));
  const [query, setQuery] = useState("");
  const [saving, setSaving] = useState(false);
  const shown = useMemo(() => {
    const q = query.trim().toLowerCase();
    return q ? members.filter((m) => m.name.toLowerCase().includes(q) || m.email.toLowerCase().includes(q)) : members;
  }, [members, query]);

  const toggle = (id: string) => {
    const next = new Set(picked);
    if (next.has(id)) next.delete(id);
    else next.add(id);
    setPicked(next);
  };
  const save = async () => {
    if (!name.trim() || saving) return;
    setSaving(true);
    const fields = { name: name.trim(), emoji, member_user_ids: members.filter((m) => picked.has(m.id)).map((m) => m.id).concat([...picked].filter((id) => !members.some((m) => m.id === id))) };
    const result = group ? await groupWrites.update(group.id, fields) : await groupWrites.create(fields);
    setSaving(false);
    if (!result.success) return showError(result.error);
    showSuccess(group ? "Group updated" : "Group created");
    onClose();
  };

  return (
    <DialogShell
      open
      onOpenChange={(open) => !open && onClose()}
      title={group ? "Edit member group" : "New member group"}
      width={480}
      footer={
        <>
          <ActionButton variant="secondary" onClick={onClose}>
            Cancel
          </ActionButton>
          <ActionButton disabled={!name.trim() || saving} onClick={() => void save()}>
            {group ? "Save changes" : "Create group"}
          </ActionButton>
        </>
      }
    >
      <div className="flex items-end gap-3">
        <EmojiField emoji={emoji} fallback={GROUP_EMOJI} onPick={setEmoji} menuZ={dialogLevels.dialog.popover} />
      </div>
      <label className="flex flex-col gap-1 text-[13px]">
        <span className="font-medium">Group name</span>
        <TextInput autoFocus placeholder="e.g. Support team" value={name} onChange={(e) => setName(e.target.value)} onKeyDown={(e) => e.key === "Enter" && void save()} />
      </label>
      <div className="flex flex-col gap-2">
        <span className="text-[13px] font-medium">Members{picked.size > 0 ? ` (${picked.size})` : ""}</span>
        {/* A plain field: the kit's search field takes focus on sight, and the name is the field to start in. */}
        <TextInput aria-label="Search teammates" placeholder="Search teammates" value={query} onChange={(e) => setQuery(e.target.value)} />
        <div className="flex max-h-[256px] flex-col overflow-y-auto" role="group" aria-label="Members">
          {shown.length === 0 ? (
            <p className="py-4 text-center text-[13px] text-fg-muted">No teammates found</p>
          ) : (
            shown.map((m) => (
              <PlainButton key={m.id} role="checkbox" aria-checked={picked.has(m.id)} aria-label={m.name} onClick={() => toggle(m.id)} className="flex items-center gap-2.5 rounded-md px-2 py-1.5 text-left hover:bg-hover">
                <Checkbox checked={picked.has(m.id)} />
                <Avatar name={m.name} email={m.email} photoUrl={m.photoUrl} teammate size={24} />
                <span className="flex min-w-0 flex-col">
                  <span className="truncate text-[13px]">{m.name}</span>
                  <span className="truncate text-[12px] text-fg-muted">{m.email}</span>
                </span>
              </PlainButton>
            ))
          )}
        </div>
      </div>
    </DialogShell>
  );
}
