// The value cell of a rule: a menu, a searchable multi-select or an input, by the property's kind.
import { forwardRef, useState, type ButtonHTMLAttributes } from "react";
import { AI_RECEPTIONIST_ID, DATE_PRESETS, ruleValueIds, valueLabel, type FilterProperty } from "../../lib/calls";
import { Avatar } from "../foundations/Avatar";
import { cn } from "../foundations/cn";
import { Menu, MenuCheckboxItem, MenuItem, MenuSeparator } from "../foundations/Menu";
import { Icon } from "../icons/Icon";
import type { NumberChoice, PersonChoice } from "./choices";
import { PickList } from "./PickList";
import { useCommitLater } from "./useCommitLater";

/** The look of every cell that opens something: a bordered box with a chevron. */
export const CellButton = forwardRef<HTMLButtonElement, ButtonHTMLAttributes<HTMLButtonElement> & { muted?: boolean }>(function CellButton({ className, children, muted, ...rest }, ref) {
  return (
    <button
      ref={ref}
      type="button"
      {...rest}
      className={cn("flex h-8 w-full min-w-0 items-center gap-1.5 rounded-md border border-line bg-surface px-2 text-left text-[13px] hover:bg-hover data-[popup-open]:bg-hover", muted && "text-fg-subtle", className)}
    >
      <span className="min-w-0 flex-1 truncate">{children}</span>
      <Icon name="chevronDown" size={14} className="shrink-0 text-fg-subtle" />
    </button>
  );
});

export interface ValueEditorProps {
  property: FilterProperty;
  value: string;
  onChange: (value: string) => void;
  /** The date menu's "Custom range…" */
  onCustomRange: () => void;
  people: readonly PersonChoice[];
  numbers: readonly NumberChoice[];
  z: number;
}

function toggle(value: string, id: string): string {
  const ids = ruleValueIds(value);
  return (ids.includes(id) ? ids.filter((x) => x !== id) : [...ids, id]).join(",");
}

export function ValueEditor({ property, value, onChange, onCustomRange, people, numbers, z }: ValueEditorProps) {
  const [open, setOpen] = useState(false);
  const names = { people: new Map(people.map((p) => [p.id, p.name])), numbers: new Map(numbers.map((n) => [n.id, n.name])) };
  const label = valueLabel(property, value, names);
  const kind = property.value;
  const cellLabel = `${property.label} value`;

  if (kind.kind === "text" || kind.kind === "seconds") return <TextValue key={property.key} property={property} value={value} onChange={onChange} />;

  if (kind.kind === "people" || kind.kind === "numbers") {
    const items =
      kind.kind === "people"
        ? [
            { id: AI_RECEPTIONIST_ID, label: "AI receptionist", leading: <Icon name="sparkle" size={16} className="text-accent" /> },
            ...people.map((p) => ({ id: p.id, label: p.name, leading: <Avatar name={p.name} photoUrl={p.photoUrl} teammate size={18} /> })),
          ]
        : numbers.map((n) => ({ id: n.id, label: `${n.emoji ? `${n.emoji} ` : ""}${n.name}`, detail: n.number }));
    const chosen = ruleValueIds(value);
    return (
      <PickList
        open={open}
        onOpenChange={setOpen}
        multiple
        label={cellLabel}
        z={z}
        width={kind.kind === "people" ? 240 : 300}
        items={items}
        chosen={chosen}
        onPick={(id) => onChange(toggle(value, id))}
        placeholder={kind.kind === "people" ? "Search team..." : "Search numbers..."}
        trigger={
          <CellButton aria-label={cellLabel} muted={chosen.length === 0}>
            {label}
          </CellButton>
        }
      />
    );
  }

  const options = kind.kind === "date" ? DATE_PRESETS : kind.options;
  return (
    <Menu
      open={open}
      onOpenChange={setOpen}
      z={z}
      width="narrow"
      trigger={
        <CellButton aria-label={cellLabel} muted={label === "Select…"}>
          {label}
        </CellButton>
      }
    >
      {options.map((o) => (
        <MenuCheckboxItem key={o.value} checked={o.value === value} onCheckedChange={() => onChange(o.value)}>
          {o.label}
        </MenuCheckboxItem>
      ))}
      {kind.kind === "date" && (
        <>
          <MenuSeparator />
          <MenuItem icon={<Icon name="clock" size={14} />} onSelect={onCustomRange}>
            Custom range…
          </MenuItem>
        </>
      )}
    </Menu>
  );
}

function TextValue({ property, value, onChange }: { property: FilterProperty; value: string; onChange: (value: string) => void }) {
  const [draft, setDraft] = useCommitLater(value, onChange);
  const seconds = property.value.kind === "seconds";
  const placeholder = property.value.kind === "text" || property.value.kind === "seconds" ? property.value.placeholder : "";
  return (
    <input
      type="text"
      inputMode={seconds ? "numeric" : undefined}
      aria-label={`${property.label} value`}
      value={draft}
      placeholder={placeholder}
      onChange={(e) => setDraft(e.target.value)}
      className="h-8 w-full min-w-0 rounded-md border border-line bg-surface px-2 text-[13px] text-fg outline-none placeholder:text-fg-subtle focus:ring-2 focus:ring-accent/25"
    />
  );
}
