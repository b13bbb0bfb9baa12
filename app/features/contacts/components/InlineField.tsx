import { useEffect, useRef, useState, type ReactNode } from "react";
import { Icon } from "../../../ui/icons/Icon";
import type { GlyphName } from "../../../ui/icons/glyphs";
import { TextInput } from "../../../ui/foundations/fields";
import { formatForLocale } from "../../../lib/phone/phoneNumbers";
import { INVALID_NUMBER, typedNumber } from "../phoneEntry";
import { DetailButton, EditActions, editKeys, useInlineEdit } from "./inlineEdit";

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
  const { editing, setEditing, saving, commit } = useInlineEdit();
  const [text, setText] = useState("");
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
    await commit(() => onSave(next));
  };

  if (!editing) {
    return (
      <DetailButton icon={icon} label={label} filled={Boolean(value)} spoken={value ?? placeholder} onClick={open}>
        {value ? (shown ?? value) : placeholder}
      </DetailButton>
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
          onKeyDown={editKeys(() => void save(), () => setEditing(false))}
        />
      </div>
      <div className="flex items-center justify-end gap-2">
        {invalid && <span className="mr-auto pl-[124px] text-[12px] text-danger">{INVALID_NUMBER}</span>}
        <EditActions saveLabel="Save" disabled={blocked} onCancel={() => setEditing(false)} onSave={() => void save()} />
      </div>
    </div>
  );
}
