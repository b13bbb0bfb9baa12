// Small pieces the sound screens share: the icon buttons, the preview
// button and the inline rename and delete modes of a list row.
import { useEffect, useRef, useState, type ReactNode } from "react";
import { PlayGlyph } from "../audio";
import { ActionButton, PlainButton } from "../foundations/buttons";
import { cn } from "../foundations/cn";
import { Tooltip } from "../foundations/Tooltip";
import { Icon } from "../icons/Icon";

export function IconAction({ label, tooltip, onClick, disabled, children, className }: { label: string; tooltip?: string; onClick: () => void; disabled?: boolean; children: ReactNode; className?: string }) {
  const button = (
    <PlainButton
      aria-label={label}
      disabled={disabled}
      onClick={(e) => {
        e.stopPropagation();
        onClick();
      }}
      className={cn("flex size-7 shrink-0 items-center justify-center rounded-md text-fg-muted hover:bg-sunken hover:text-fg disabled:opacity-40", className)}
    >
      {children}
    </PlainButton>
  );
  return tooltip ? <Tooltip label={tooltip}>{button}</Tooltip> : button;
}

/** "Play preview" / "Pause preview" for one sound through the shared player. */
export function PreviewButton({ playing, onToggle, labels = ["Play preview", "Pause preview"], size = 28 }: { playing: boolean; onToggle: () => void; labels?: [play: string, pause: string]; size?: number }) {
  return (
    <PlainButton
      aria-label={playing ? labels[1] : labels[0]}
      aria-pressed={playing}
      onClick={(e) => {
        e.stopPropagation();
        onToggle();
      }}
      className="flex shrink-0 items-center justify-center rounded-full bg-sunken text-fg hover:bg-hover"
      style={{ width: size, height: size }}
    >
      <PlayGlyph playing={playing} size={Math.round(size / 2.4)} />
    </PlainButton>
  );
}

export type RowMode = { id: string; kind: "rename" | "delete" } | null;

/** A row's name as an input: its text selected, Enter saves, Escape cancels. */
export function RenameRow({ initial, noun, saving, onSave, onCancel }: { initial: string; noun: string; saving: boolean; onSave: (name: string) => void; onCancel: () => void }) {
  const [text, setText] = useState(initial);
  const ref = useRef<HTMLInputElement>(null);
  useEffect(() => {
    ref.current?.focus();
    ref.current?.select();
  }, []);
  const blank = text.trim() === "";
  return (
    <div className="flex min-h-10 w-full items-center gap-1.5 px-2" data-row-mode="rename" onClick={(e) => e.stopPropagation()}>
      <input
        ref={ref}
        aria-label={`${noun[0]!.toUpperCase()}${noun.slice(1)} name`}
        value={text}
        onChange={(e) => setText(e.target.value)}
        onKeyDown={(e) => {
          e.stopPropagation();
          if (e.key === "Enter" && !blank && !saving) onSave(text);
          if (e.key === "Escape") {
            e.preventDefault();
            onCancel();
          }
        }}
        className="h-7 min-w-0 flex-1 rounded-md border border-line-strong bg-surface px-2 text-[13px] outline-none focus:border-accent"
      />
      <IconAction label="Confirm rename" tooltip={`Save ${noun} name`} disabled={saving || blank} onClick={() => onSave(text)}>
        <Icon name="check" size={15} />
      </IconAction>
      <IconAction label="Cancel rename" tooltip="Cancel" onClick={onCancel}>
        <Icon name="close" size={15} />
      </IconAction>
    </div>
  );
}

/** "Delete “{name}”?" with Cancel and Delete, in the row's place. */
export function DeleteRow({ name, deleting, onDelete, onCancel }: { name: string; deleting: boolean; onDelete: () => void; onCancel: () => void }) {
  return (
    <div className="flex min-h-10 w-full items-center gap-2 px-2" data-row-mode="delete" onClick={(e) => e.stopPropagation()}>
      <span className="min-w-0 flex-1 truncate text-[13px] text-fg">Delete “{name}”?</span>
      <ActionButton variant="secondary" className="h-7" onClick={onCancel}>
        Cancel
      </ActionButton>
      <ActionButton variant="destructive" className="h-7" disabled={deleting} onClick={onDelete}>
        Delete
      </ActionButton>
    </div>
  );
}

export function RowManageButtons({ name, noun, onRename, onDelete }: { name: string; noun: string; onRename: () => void; onDelete: () => void }) {
  return (
    <>
      <IconAction label={`Rename ${name}`} tooltip={`Rename ${noun}`} onClick={onRename}>
        <Icon name="pencil" size={14} />
      </IconAction>
      <IconAction label={`Delete ${name}`} tooltip={`Delete ${noun}`} onClick={onDelete} className="hover:text-danger">
        <Icon name="trash" size={14} />
      </IconAction>
    </>
  );
}

export function MicGlyph({ size = 20 }: { size?: number }) {
  return (
    <svg width={size} height={size} viewBox="0 0 24 24" fill="none" stroke="currentColor" strokeWidth={1.8} strokeLinecap="round" aria-hidden focusable="false">
      <rect x="9" y="3" width="6" height="11" rx="3" />
      <path d="M5.5 11a6.5 6.5 0 0 0 13 0M12 17.5V21" />
    </svg>
  );
}

export function StopGlyph({ size = 14 }: { size?: number }) {
  return (
    <svg width={size} height={size} viewBox="0 0 16 16" fill="currentColor" aria-hidden focusable="false">
      <rect x="3" y="3" width="10" height="10" rx="2" />
    </svg>
  );
}

/** 40 level bars, 3 px wide. */
export function LevelBars({ bars, className }: { bars: readonly number[]; className?: string }) {
  return (
    <div className={cn("flex h-8 items-center gap-[2px]", className)} data-level-bars="" aria-hidden>
      {bars.map((h, i) => (
        <span key={i} className="w-[3px] rounded-full bg-current" style={{ height: Math.round(h) }} />
      ))}
    </div>
  );
}
