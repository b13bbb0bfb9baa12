import { useQuery } from "@tanstack/react-query";
import { useState, type ReactNode } from "react";
import { useStore } from "zustand";
import { currentUserStore } from "../../../lib/stores/current-user-store";
import { Avatar } from "../../../ui/foundations/Avatar";
import { ActionButton } from "../../../ui/foundations/buttons";
import { cn } from "../../../ui/foundations/cn";
import { DialogShell } from "../../../ui/foundations/DialogShell";
import { Field, TextInput } from "../../../ui/foundations/fields";
import { error as toastError, success as toastSuccess } from "../../../ui/foundations/toastStore";
import { displayNumber } from "../../../lib/phone/phoneNumbers";
import { Switch } from "../../../ui/inputs/Switch";
import { deskPhoneAlertsQuery, updateDeskPhone } from "../api/deskPhoneActions";
import type { TeamLine } from "../hooks/useTeamLines";
import { alertSubtitle, deskPhoneChanges, recipientsText, type DeskPhoneRow } from "../model/deskPhoneState";

interface Member {
  id: string;
  name: string | null;
  email: string | null;
  photoUrl: string | null;
}

function Choice({ name, checked, onChange, children }: { name: string; checked: boolean; onChange: () => void; children: ReactNode }) {
  return (
    <label className={cn("flex cursor-pointer items-center gap-2.5 rounded-md px-2.5 py-2 hover:bg-hover", checked && "bg-selected")}>
      <input type="radio" name={name} checked={checked} onChange={onChange} className="accent-[var(--color-accent)]" />
      <span className="flex min-w-0 flex-1 items-center gap-2">{children}</span>
    </label>
  );
}

function SwitchRow({ title, subtitle, checked, onChange }: { title: string; subtitle: ReactNode; checked: boolean; onChange: (on: boolean) => void }) {
  return (
    <div className="flex items-center justify-between gap-3">
      <div className="flex min-w-0 flex-col">
        <span className="text-[13px] font-medium">{title}</span>
        <span className="text-[12px] text-fg-muted" data-subtitle={title}>
          {subtitle}
        </span>
      </div>
      <Switch checked={checked} onChange={onChange} label={title} />
    </div>
  );
}

/** "Edit desk phone": filled from the phone each time it opens; the switches are sent only when touched. */
export function EditDeskPhoneDialog({ phone, lines, members, onClose }: { phone: DeskPhoneRow; lines: readonly TeamLine[]; members: readonly Member[]; onClose: () => void }) {
  const myId = useStore(currentUserStore, (s) => s.userId);
  const [label, setLabel] = useState(phone.label);
  const [enabled, setEnabled] = useState(phone.enabled);
  const [alert, setAlert] = useState(phone.alertWhenOffline);
  const [touched, setTouched] = useState({ enabled: false, alertWhenOffline: false });
  const [numberId, setNumberId] = useState(phone.phoneNumberId ?? "");
  const [owner, setOwner] = useState<string | null>(phone.userId);
  const [saving, setSaving] = useState(false);
  const alerts = useQuery(deskPhoneAlertsQuery(phone.id));
  const recipients = alerts.data ? recipientsText(alerts.data.recipients, myId) : alerts.isError ? null : "…";
  const canSave = label.trim() !== "" && lines.some((l) => l.id === numberId) && !saving;
  const save = async () => {
    if (!canSave) return;
    setSaving(true);
    const result = await updateDeskPhone(phone.id, deskPhoneChanges({ label, phoneNumberId: numberId, userId: owner, enabled, alertWhenOffline: alert }, touched));
    setSaving(false);
    if (!result.success) return toastError(result.error ?? "Failed to update desk phone");
    toastSuccess("Desk phone updated");
    onClose();
  };
  return (
    <DialogShell
      open
      onOpenChange={(open) => !open && onClose()}
      title="Edit desk phone"
      width={480}
      footer={
        <ActionButton disabled={!canSave} onClick={() => void save()}>
          Save changes
        </ActionButton>
      }
    >
      <div className="flex flex-col gap-4 p-4 text-[13px]">
        <Field label="Name">{(id) => <TextInput id={id} autoFocus value={label} onChange={(e) => setLabel(e.target.value)} placeholder="e.g. Reception phone" />}</Field>
        <SwitchRow
          title="Enabled"
          subtitle={enabled ? "Can register and take calls." : "Stays offline; calls never ring it."}
          checked={enabled}
          onChange={(on) => {
            setEnabled(on);
            setTouched((t) => ({ ...t, enabled: true }));
          }}
        />
        <SwitchRow
          title="Alert when it goes offline"
          subtitle={recipients === null ? (alerts.error as Error | null)?.message || "Couldn't load desk phone alerts" : alertSubtitle(recipients)}
          checked={alert}
          onChange={(on) => {
            setAlert(on);
            setTouched((t) => ({ ...t, alertWhenOffline: true }));
          }}
        />
        <fieldset className="flex flex-col gap-1">
          <legend className="mb-1 text-[12px] font-medium text-fg-muted">Caller ID</legend>
          {lines.map((l) => (
            <Choice key={l.id} name="caller-id" checked={numberId === l.id} onChange={() => setNumberId(l.id)}>
              <span className="flex flex-col">
                <span>{displayNumber(l.e164)}</span>
                {l.name && <span className="text-[12px] text-fg-muted">{l.name}</span>}
              </span>
            </Choice>
          ))}
        </fieldset>
        <fieldset className="flex flex-col gap-1">
          <legend className="mb-1 text-[12px] font-medium text-fg-muted">Assigned to</legend>
          <Choice name="owner" checked={owner === null} onChange={() => setOwner(null)}>
            <span className="flex flex-col">
              <span>Shared team phone</span>
              <span className="text-[12px] text-fg-muted">No owner — anyone can use it</span>
            </span>
          </Choice>
          {members.map((m) => (
            <Choice key={m.id} name="owner" checked={owner === m.id} onChange={() => setOwner(m.id)}>
              <Avatar name={m.name} email={m.email} photoUrl={m.photoUrl} teammate size={22} />
              <span className="flex min-w-0 flex-col">
                <span className="truncate">{m.name ?? m.email}</span>
                {m.email && <span className="truncate text-[12px] text-fg-muted">{m.email}</span>}
              </span>
            </Choice>
          ))}
          {phone.userId !== null && owner === null && <p className="px-2.5 pt-1 text-[12px] text-fg-muted">A shared phone can present any of the team's numbers, not just the ones its owner may use.</p>}
        </fieldset>
      </div>
    </DialogShell>
  );
}
