import { useEffect, useRef, useState, type ReactNode } from "react";
import { Icon } from "../../../ui/icons/Icon";
import type { GlyphName } from "../../../ui/icons/glyphs";
import { ActionButton, PlainButton } from "../../../ui/foundations/buttons";
import { TextInput } from "../../../ui/foundations/fields";
import { formatShortcut } from "../../../ui/foundations/shortcut";
import { cn } from "../../../ui/foundations/cn";
import { formatForLocale } from "../../../ui/inputs/phone";
import { INVALID_NUMBER, typedNumber } from "../phoneEntry";

interface InlineFieldProps {
  label: string;
  icon: GlyphName;
  /** The stored value; null when absent. */
  value: string | null;
  /** How the value reads when not editing (the display number of a phone). */
  shown?: ReactNode;
  placeholder: string;
  required?: boolean;
  phone?: boolean;
  /** Answers true when the field may close. */
  onSave: (value: string | null) => Promise<boolean> | boolean;
}

/** A detail row that turns into an input when clicked: Enter saves, Escape cancels. */
export function InlineField({ label, icon, value, shown, placeholder, required, phone, onSave }: InlineFieldProps) {
  const [editing, setEditing] = useState(false);
  const [text, setText] = useState("");
  const [saving, setSaving] = useState(false);
  const input = useRef<HTMLInputElement>(null);

  useEffect(() => {
    if (editing) input.current?.focus();
  }, [editing]);

  const trimmed = text.trim();
  const parsed = phone && trimmed !== "" ? typedNumber(trimmed) : null;
  const invalid = phone === true && trimmed !== "" && parsed === null;
  const blocked = saving || invalid || (required === true && trimmed === "");

  const open = () => {
    setText(phone && value ? formatForLocale(value) : (value ?? ""));
    setEditing(true);
  };

  const save = async () => {
    if (blocked) return;
    const next = trimmed === "" ? null : phone ? parsed : trimmed;
    if (next === value) return setEditing(false);
    setSaving(true);
    try {
      if (await onSave(next)) setEditing(false);
    } finally {
      setSaving(false);
    }
  };

  if (!editing) {
    return (
      <PlainButton onClick={open} className="flex min-h-9 w-full items-center gap-3 rounded-md px-2 text-left hover:bg-hover" aria-label={`${label}: ${value ?? placeholder}`}>
        <Icon name={icon} size={16} className="shrink-0 text-fg-muted" />
        <span className="w-24 shrink-0 text-[13px] text-fg-muted">{label}</span>
        <span className={cn("min-w-0 flex-1 truncate text-[13px]", value ? "text-fg" : "text-fg-subtle")}>{value ? (shown ?? value) : placeholder}</span>
      </PlainButton>
    );
  }

  return (
    <div className="flex flex-col gap-1 rounded-md px-2 py-1.5">
      <div className="flex items-center gap-3">
        <Icon name={icon} size={16} className="shrink-0 text-fg-muted" />
        <span className="w-24 shrink-0 text-[13px] text-fg-muted">{label}</span>
        <TextInput
          ref={input}
          look="field"
          aria-label={label}
          aria-invalid={invalid || undefined}
          value={text}
          placeholder={placeholder}
          type={phone ? "tel" : "text"}
          onChange={(e) => setText(phone ? formatForLocale(e.target.value) : e.target.value)}
          onKeyDown={(e) => {
            if (e.key === "Enter") {
              e.preventDefault();
              void save();
            } else if (e.key === "Escape") {
              e.preventDefault();
              e.stopPropagation();
              setEditing(false);
            }
          }}
        />
      </div>
      <div className="flex items-center justify-end gap-2">
        {invalid && <span className="mr-auto pl-[124px] text-[12px] text-danger">{INVALID_NUMBER}</span>}
        <ActionButton variant="secondary" className="h-7" aria-label="Cancel" onClick={() => setEditing(false)}>
          Cancel <kbd className="font-sans text-[11px] opacity-60">{formatShortcut("esc")}</kbd>
        </ActionButton>
        <ActionButton className="h-7" aria-label="Save" disabled={blocked} onClick={() => void save()}>
          Save <kbd className="font-sans text-[11px] opacity-60">{formatShortcut("enter")}</kbd>
        </ActionButton>
      </div>
    </div>
  );
}
