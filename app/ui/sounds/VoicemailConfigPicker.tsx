// Choose a voicemail greeting: search, edit and delete in place, or make a new one.
import { useRef, useState } from "react";
import { chosenGreetingId, greetingSubtitle, useGreetingMutations, type Greeting, type TeamSound } from "../../lib/sounds";
import { PlainButton } from "../foundations/buttons";
import { cn } from "../foundations/cn";
import { FloatingPanel } from "../foundations/FloatingPanel";
import type { DialogLevel } from "../foundations/levels";
import { EmptyListLine } from "../foundations/ListRow";
import { SearchField } from "../foundations/SearchField";
import * as toasts from "../foundations/toastStore";
import { Icon } from "../icons/Icon";
import { DeleteRow, IconAction } from "./parts";
import { VoicemailConfigDialog } from "./VoicemailConfigDialog";

interface VoicemailConfigPickerProps {
  value: string | null;
  configs: readonly Greeting[];
  sounds: readonly TeamSound[];
  onSelect: (id: string) => void;
  z?: number;
  dialogLevel?: DialogLevel;
  disabled?: boolean;
}

export function VoicemailConfigPicker({ value, configs, sounds, onSelect, z, dialogLevel, disabled }: VoicemailConfigPickerProps) {
  const anchor = useRef<HTMLButtonElement>(null);
  const [open, setOpen] = useState(false);
  const [query, setQuery] = useState("");
  const [confirming, setConfirming] = useState<string | null>(null);
  const [editing, setEditing] = useState<{ config: Greeting | null } | null>(null);
  const { remove, isDeleting } = useGreetingMutations();
  const chosen = configs.find((c) => c.id === chosenGreetingId(value, configs)) ?? null;
  const soundName = (id: string) => sounds.find((s) => s.id === id)?.name ?? null;
  const q = query.trim().toLowerCase();
  const shown = configs.filter((c) => q === "" || c.name.toLowerCase().includes(q));

  const dismiss = () => {
    if (confirming || editing) return;
    setOpen(false);
    setQuery("");
  };

  return (
    <>
      <button
        ref={anchor}
        type="button"
        role="combobox"
        aria-expanded={open}
        aria-label="Voicemail greeting"
        disabled={disabled}
        onClick={() => (open ? dismiss() : setOpen(true))}
        className="inline-flex h-8 w-full max-w-[320px] items-center justify-between gap-1.5 rounded-md border border-line-strong bg-surface px-2.5 text-[13px] text-fg hover:bg-hover disabled:opacity-50"
      >
        <span className="min-w-0 truncate">{chosen?.name ?? "Not set"}</span>
        <Icon name="chevronDown" size={14} className="shrink-0 text-fg-muted" />
      </button>
      <FloatingPanel open={open} anchorRef={anchor} onDismiss={dismiss} width={320} z={z} label="Voicemail greetings" className="max-h-[400px]">
        <div className="border-b border-line p-1.5">
          <SearchField value={query} onChange={setQuery} placeholder="Search voicemails" size="sm" />
        </div>
        <div className="min-h-0 flex-1 overflow-y-auto p-1" role="listbox" aria-label="Voicemail greetings">
          {shown.length === 0 && <EmptyListLine noun="voicemails" />}
          {shown.map((c) =>
            confirming === c.id ? (
              <div key={c.id} className="min-h-11">
                <DeleteRow
                  name={c.name}
                  deleting={isDeleting}
                  onCancel={() => setConfirming(null)}
                  onDelete={async () => {
                    const result = await remove(c.id);
                    if (result.success) toasts.success("Voicemail deleted");
                    else toasts.error(result.error);
                    setConfirming(null);
                  }}
                />
              </div>
            ) : (
              <div key={c.id} role="option" aria-selected={c.id === chosen?.id} className={cn("relative flex min-h-11 items-center gap-2 rounded-md px-2", c.id === chosen?.id ? "bg-selected" : "hover:bg-hover")}>
                <button
                  type="button"
                  aria-label={c.name}
                  className="absolute inset-0 rounded-md"
                  onClick={() => {
                    onSelect(c.id);
                    setOpen(false);
                    setQuery("");
                  }}
                />
                <span className="pointer-events-none flex min-w-0 flex-1 flex-col">
                  <span className="truncate text-[13px] leading-[18px]">{c.name}</span>
                  <span className="truncate text-[12px] leading-[16px] text-fg-muted">{greetingSubtitle(c, soundName)}</span>
                </span>
                {c.id === chosen?.id && <Icon name="check" size={14} className="shrink-0 text-accent" label="Selected" />}
                <span className="relative z-[1] flex items-center">
                  <IconAction label={`Edit ${c.name}`} tooltip="Edit voicemail" onClick={() => setEditing({ config: c })}>
                    <Icon name="pencil" size={14} />
                  </IconAction>
                  <IconAction label={`Delete ${c.name}`} tooltip="Delete voicemail" onClick={() => setConfirming(c.id)} className="hover:text-danger">
                    <Icon name="trash" size={14} />
                  </IconAction>
                </span>
              </div>
            ),
          )}
          <div className="my-1 h-px bg-line" role="separator" />
          <PlainButton onClick={() => setEditing({ config: null })} className="flex min-h-9 w-full items-center gap-2 rounded-md px-2 text-[13px] font-medium text-accent hover:bg-hover">
            <Icon name="plus" size={15} />
            New voicemail
          </PlainButton>
        </div>
      </FloatingPanel>
      <VoicemailConfigDialog
        open={editing !== null}
        onOpenChange={(next) => !next && setEditing(null)}
        config={editing?.config ?? null}
        sounds={sounds}
        level={dialogLevel}
        onSaved={(id) => {
          if (editing && editing.config === null) {
            onSelect(id);
            setOpen(false);
          }
        }}
      />
    </>
  );
}
