// A searchable list of the library: preview, choose, and (for those who
// manage numbers) add, rename and delete in place.
import { useRef, useState, type ReactElement, type ReactNode } from "react";
import { durationText, matchesName, type PreviewPlayer, type TeamSound } from "../../lib/sounds";
import { PlainButton } from "../foundations/buttons";
import { cn } from "../foundations/cn";
import { FloatingPanel } from "../foundations/FloatingPanel";
import type { DialogLevel } from "../foundations/levels";
import { EmptyListLine } from "../foundations/ListRow";
import { SearchField } from "../foundations/SearchField";
import { Icon } from "../icons/Icon";
import { AddSoundDialog } from "./AddSoundDialog";
import { LibraryRowEdit } from "./LibraryRowEdit";
import { PreviewButton, RowManageButtons, type RowMode } from "./parts";
import { useLibraryActions } from "./useLibraryActions";

export interface SoundPickerProps {
  sounds: readonly TeamSound[];
  value: string | null;
  onSelect: (id: string | null) => void;
  inherited?: { title: string; meta?: string } | null;
  player?: PreviewPlayer;
  /** The button that opens the picker, given whether it is open. */
  trigger: (open: boolean) => ReactElement;
  align?: "start" | "end";
  z?: number;
  /** The level the add dialog opens at. */
  dialogLevel?: DialogLevel;
}

export function SoundPicker({ sounds, value, onSelect, inherited, player: shared, trigger, align = "start", z, dialogLevel }: SoundPickerProps) {
  const actions = useLibraryActions(shared);
  const { player, canManage } = actions;
  const anchor = useRef<HTMLSpanElement>(null);
  const [open, setOpen] = useState(false);
  const [query, setQuery] = useState("");
  const [mode, setMode] = useState<RowMode>(null);

  const show = (next: boolean) => {
    if (!next && mode) return;
    player.stop();
    setOpen(next);
    if (!next) setQuery("");
  };
  const choose = (id: string | null) => {
    onSelect(id);
    player.stop();
    setOpen(false);
    setQuery("");
  };

  const shown = sounds.filter((s) => matchesName(s, query));
  const firstRow = (value !== null || inherited) && query.trim() === "";

  return (
    <>
      <span ref={anchor} className="inline-flex" onClick={() => show(!open)}>
        {trigger(open)}
      </span>
      <FloatingPanel open={open} anchorRef={anchor} onDismiss={() => show(false)} width={340} placement={align === "end" ? "bottom-end" : "bottom-start"} z={z} label="Sounds" className="max-h-[420px]">
        <div className="border-b border-line p-1.5">
          <SearchField value={query} onChange={setQuery} placeholder="Search sounds" size="sm" />
        </div>
        <div className="min-h-0 flex-1 overflow-y-auto p-1" role="listbox" aria-label="Sounds">
          {canManage && (
            <>
              <PlainButton onClick={() => actions.setAddOpen(true)} className="flex min-h-9 w-full items-center gap-2 rounded-md px-2 text-[13px] font-medium text-accent hover:bg-hover">
                <Icon name="plus" size={15} />
                Add sound
              </PlainButton>
              <div className="my-1 h-px bg-line" role="separator" />
            </>
          )}
          {firstRow && (
            <PickerRow
              selected={value === null && !!inherited}
              onClick={() => choose(null)}
              title={inherited ? inherited.title : "Unset"}
              meta={inherited ? inherited.meta : "Remove the current sound"}
            />
          )}
          {shown.length === 0 && <EmptyListLine noun="sounds" />}
          {shown.map((sound) => (
            <div key={sound.id} className="min-h-10" data-sound-row={sound.id}>
              {mode?.id === sound.id ? (
                <LibraryRowEdit sound={sound} kind={mode.kind} actions={actions} onClose={() => setMode(null)} onRemoved={() => value === sound.id && onSelect(null)} />
              ) : (
                <PickerRow
                  selected={value === sound.id}
                  onClick={() => choose(sound.id)}
                  leading={sound.url ? <PreviewButton playing={player.playingId === sound.id} onToggle={() => player.play(sound.id, sound.url)} size={26} /> : null}
                  title={sound.name}
                  trailing={sound.duration === null ? null : <span className="shrink-0 text-[12px] tabular-nums text-fg-muted">{durationText(sound.duration)}</span>}
                  actions={
                    canManage ? (
                      <RowManageButtons name={sound.name} noun="sound" onRename={() => setMode({ id: sound.id, kind: "rename" })} onDelete={() => setMode({ id: sound.id, kind: "delete" })} />
                    ) : null
                  }
                />
              )}
            </div>
          ))}
        </div>
      </FloatingPanel>
      <AddSoundDialog
        open={actions.addOpen}
        onOpenChange={actions.setAddOpen}
        level={dialogLevel}
        onCreated={(id) => {
          onSelect(id);
          player.stop();
          setMode(null);
          setOpen(false);
        }}
      />
    </>
  );
}

function PickerRow({ selected, onClick, leading, title, meta, trailing, actions }: { selected: boolean; onClick: () => void; leading?: ReactNode; title: string; meta?: string; trailing?: ReactNode; actions?: ReactNode }) {
  return (
    <div role="option" aria-selected={selected} className={cn("group relative flex min-h-10 items-center gap-2 rounded-md px-2", selected ? "bg-selected" : "hover:bg-hover")}>
      <button type="button" aria-label={title} className="absolute inset-0 rounded-md" onClick={onClick} />
      {leading && <span className="relative z-[1] flex">{leading}</span>}
      <span className="pointer-events-none flex min-w-0 flex-1 flex-col">
        <span className="truncate text-[13px] leading-[18px] text-fg">{title}</span>
        {meta && <span className="truncate text-[12px] leading-[16px] text-fg-muted">{meta}</span>}
      </span>
      {trailing}
      {selected && <Icon name="check" size={14} className="shrink-0 text-accent" label="Selected" />}
      {actions && <span className="relative z-[1] flex items-center">{actions}</span>}
    </div>
  );
}
