// The parts a contact detail shares while it is edited in place: the row it
// reads as when closed, the keys (Enter saves, Escape cancels), the Cancel and
// Save buttons, and a save that closes only when the write was taken.
import { useState, type KeyboardEvent, type ReactNode } from "react";
import { ActionButton, PlainButton } from "../../../ui/foundations/buttons";
import { cn } from "../../../ui/foundations/cn";
import { formatShortcut } from "../../../ui/foundations/shortcut";
import type { GlyphName } from "../../../ui/icons/glyphs";
import { Icon } from "../../../ui/icons/Icon";

/** The closed row: icon, label and the value (or what to add), named "{label}: {spoken}". */
export function DetailButton({ icon, label, filled, spoken, onClick, children }: { icon: GlyphName; label: string; filled: boolean; spoken: string; onClick: () => void; children: ReactNode }) {
  return (
    <PlainButton onClick={onClick} className="flex min-h-9 w-full items-center gap-3 rounded-md px-2 text-left hover:bg-hover" aria-label={`${label}: ${spoken}`}>
      <Icon name={icon} size={16} className="shrink-0 text-fg-muted" />
      <span className="w-24 shrink-0 text-[13px] text-fg-muted">{label}</span>
      <span className={cn("min-w-0 flex-1 truncate text-[13px]", filled ? "text-fg" : "text-fg-subtle")}>{children}</span>
    </PlainButton>
  );
}

/** Enter saves; Escape cancels without reaching the panel (which would close on it). */
export function editKeys(save: () => void, cancel: () => void) {
  return (e: KeyboardEvent) => {
    if (e.key === "Enter") {
      e.preventDefault();
      save();
    } else if (e.key === "Escape") {
      e.preventDefault();
      e.stopPropagation();
      cancel();
    }
  };
}

export function EditActions({ saveLabel, disabled, onCancel, onSave }: { saveLabel: string; disabled: boolean; onCancel: () => void; onSave: () => void }) {
  return (
    <>
      <ActionButton variant="secondary" className="h-7" aria-label="Cancel" onClick={onCancel}>
        Cancel <kbd className="font-sans text-[11px] opacity-60">{formatShortcut("esc")}</kbd>
      </ActionButton>
      <ActionButton className="h-7" aria-label={saveLabel} disabled={disabled} onClick={onSave}>
        {saveLabel} <kbd className="font-sans text-[11px] opacity-60">{formatShortcut("enter")}</kbd>
      </ActionButton>
    </>
  );
}

/** Whether the detail is open, whether a save is under way, and `commit`, which closes it when the write answers true. */
export function useInlineEdit() {
  const [editing, setEditing] = useState(false);
  const [saving, setSaving] = useState(false);
  const commit = async (write: () => Promise<boolean> | boolean) => {
    setSaving(true);
    try {
      if (await write()) setEditing(false);
    } finally {
      setSaving(false);
    }
  };
  return { editing, setEditing, saving, commit };
}
