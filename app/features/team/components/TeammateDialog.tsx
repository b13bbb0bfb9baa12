// A teammate's dialog: their role, extension and a password-reset link.
import { useEffect, useState } from "react";
import { ActionButton } from "../../../ui/foundations/buttons";
import { Avatar } from "../../../ui/foundations/Avatar";
import { cn } from "../../../ui/foundations/cn";
import { DialogShell } from "../../../ui/foundations/DialogShell";
import { TextInput } from "../../../ui/foundations/fields";
import { error as showError, success as showSuccess } from "../../../ui/foundations/toastStore";
import { memberWrites } from "../hooks/memberWrites";
import { extensionProblem, firstName, nextFreeExtension, type TeamMember } from "../model/members";
import type { ReactNode } from "react";

function Section({ title, children }: { title: string; children: ReactNode }) {
  return (
    <section className="flex flex-col gap-2">
      <h3 className="text-[12px] font-semibold text-fg-muted uppercase">{title}</h3>
      {children}
    </section>
  );
}

export function TeammateDialog({ member, members, roleCell, onClose }: { member: TeamMember; members: readonly TeamMember[]; roleCell: ReactNode; onClose(): void }) {
  const [text, setText] = useState(member.extension ?? "");
  const [saving, setSaving] = useState(false);
  useEffect(() => {
    setText(member.extension ?? "");
  }, [member.id, member.extension]);
  const first = firstName(member);
  const next = nextFreeExtension(members);
  const trimmed = text.trim();
  const problem = extensionProblem(text, members, member.id);
  const hint = problem ?? (trimmed ? `Callers dial ${trimmed} to reach ${first}.` : `Callers can't dial ${first} yet. ${next} is the next free number.`);
  const canSave = !saving && problem === null && trimmed !== (member.extension ?? "");

  const save = async () => {
    if (!canSave) return;
    setSaving(true);
    const result = await memberWrites.setExtension(member.id, trimmed === "" ? null : trimmed);
    setSaving(false);
    if (!result.success) return showError(result.error);
    showSuccess(trimmed ? `${first} is on ${trimmed}` : `${first} has no extension`);
    onClose();
  };
  const sendReset = async () => {
    const result = await memberWrites.sendReset(member.id);
    if (result.success) showSuccess(`Reset link sent to ${member.email}`);
    else showError(result.error);
  };

  return (
    <DialogShell
      open
      onOpenChange={(open) => !open && onClose()}
      title="Teammate"
      width={520}
      footer={
        <>
          <span className="mr-auto text-[12px] text-fg-muted">Joined {member.joined}</span>
          <ActionButton variant="secondary" onClick={onClose}>
            Cancel
          </ActionButton>
          <ActionButton disabled={!canSave} onClick={() => void save()}>
            Save
          </ActionButton>
        </>
      }
    >
      <div className="flex items-center gap-3">
        <Avatar name={member.name} email={member.email} photoUrl={member.photoUrl} teammate size={48} />
        <div className="flex min-w-0 flex-col">
          <span className="truncate text-[15px] font-semibold">{member.name}</span>
          <span className="truncate text-[13px] text-fg-muted">{member.email}</span>
        </div>
      </div>
      <Section title="Access">
        <div className="flex items-center justify-between gap-3 text-[13px]">
          <span className="font-medium">Role</span>
          {roleCell}
        </div>
      </Section>
      <Section title="Calls">
        <label className="flex flex-col gap-1 text-[13px]">
          <span className="font-medium">Extension</span>
          <span className="w-[160px]">
            <TextInput inputMode="numeric" maxLength={6} placeholder={`e.g. ${next}`} value={text} onChange={(e) => setText(e.target.value)} aria-label="Extension" />
          </span>
          <span className={cn("text-[12px]", problem ? "text-danger" : "text-fg-muted")} data-extension-hint="">
            {hint}
          </span>
        </label>
      </Section>
      <Section title="Sign-in">
        <div className="flex items-center justify-between gap-3">
          <span className="text-[13px] text-fg-muted">Emails {first} a link to choose a new password.</span>
          <ActionButton variant="secondary" onClick={() => void sendReset()}>
            Send reset link
          </ActionButton>
        </div>
      </Section>
    </DialogShell>
  );
}
