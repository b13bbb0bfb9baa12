// "New role" (also from Duplicate) and "Rename role".
import { useRef, useState } from "react";
import { ActionButton } from "../../../ui/foundations/buttons";
import { DialogShell } from "../../../ui/foundations/DialogShell";
import { TextArea, TextInput } from "../../../ui/foundations/fields";
import { Select } from "../../../ui/foundations/Select";
import { dialogLevels } from "../../../ui/foundations/levels";
import { error as showError } from "../../../ui/foundations/toastStore";
import { roleWrites } from "../hooks/useRoles";
import { assignableRoles, defaultRole, startPermissions, type Role } from "../model/roles";

export type RoleDialogMode = { kind: "new"; from: Role | null } | { kind: "rename"; role: Role };

export function RoleDialog({ mode, roles, customizable, onClose, onCreated }: { mode: RoleDialogMode; roles: readonly Role[]; customizable: readonly string[]; onClose(): void; onCreated(role: Role): void }) {
  const starts = assignableRoles(roles);
  const [name, setName] = useState(mode.kind === "rename" ? mode.role.name : mode.from ? `${mode.from.name} copy` : "");
  const [description, setDescription] = useState(mode.kind === "rename" ? (mode.role.description ?? "") : "");
  const [startId, setStartId] = useState((mode.kind === "new" ? (mode.from ?? defaultRole(roles)) : null)?.id ?? starts[0]?.id ?? "");
  const saving = useRef(false);
  const [busy, setBusy] = useState(false);

  const save = async () => {
    if (!name.trim() || saving.current) return;
    saving.current = true;
    setBusy(true);
    try {
      if (mode.kind === "rename") {
        const result = await roleWrites.change(mode.role.customRoleId!, { name: name.trim(), description: description.trim() });
        if (!result.success) return showError(result.error);
        onClose();
        return;
      }
      const start = starts.find((r) => r.id === startId);
      const result = await roleWrites.create({ name: name.trim(), description: description.trim(), permissions: start ? startPermissions(start, customizable) : [] });
      if (!result.success) return showError(result.error);
      onClose();
      if (result.role) onCreated(result.role);
    } finally {
      saving.current = false;
      setBusy(false);
    }
  };

  return (
    <DialogShell
      open
      onOpenChange={(open) => !open && onClose()}
      title={mode.kind === "new" ? "New role" : "Rename role"}
      width={480}
      footer={
        <>
          {mode.kind === "new" && <span className="mr-auto text-[12px] text-fg-muted">Permissions come next</span>}
          <ActionButton variant="secondary" onClick={onClose}>
            Cancel
          </ActionButton>
          <ActionButton disabled={!name.trim() || busy} onClick={() => void save()}>
            {mode.kind === "new" ? "Create role" : "Save"}
          </ActionButton>
        </>
      }
    >
      {mode.kind === "new" && <p className="text-[13px] text-fg-muted">Name it, pick a role to start from, then switch on what's different.</p>}
      <label className="flex flex-col gap-1 text-[13px]">
        <span className="font-medium">Name</span>
        <TextInput autoFocus maxLength={40} placeholder="Front desk" value={name} onChange={(e) => setName(e.target.value)} />
      </label>
      <label className="flex flex-col gap-1 text-[13px]">
        <span className="font-medium">Description (optional)</span>
        <TextArea maxLength={200} rows={2} placeholder="Answers the main lines. Doesn't hear recordings." value={description} onChange={(e) => setDescription(e.target.value)} />
      </label>
      {mode.kind === "new" && (
        <div className="flex items-center justify-between gap-3 text-[13px]">
          <span className="font-medium">Start from</span>
          <Select ariaLabel="Start from" value={startId} options={starts.map((r) => ({ key: r.id, label: r.name }))} onSelect={setStartId} z={dialogLevels.dialog.popover} />
        </div>
      )}
    </DialogShell>
  );
}
