import { useEffect, useRef } from "react";
import { cn } from "../../../ui/foundations/cn";
import type { InboxView } from "../model/filter";
import type { Folder } from "../hooks/useFolders";

export interface ChipRowProps {
  folders: readonly Folder[];
  activeFolderId: string | null;
  activeView: InboxView | null;
  /** "Unassigned" and "Mine" (assignment on, not the team pane). */
  assignmentChips: boolean;
  /** In an assignment view only "Unassigned" and "Mine" work; they switch the view. */
  assignmentView?: "mine" | "unassigned" | null;
  onSelectFolder(id: string | null): void;
  onSelectView(view: InboxView): void;
}

function Chip({ label, selected, disabled, onClick }: { label: string; selected: boolean; disabled?: boolean; onClick: () => void }) {
  return (
    <button
      type="button"
      aria-pressed={selected}
      disabled={disabled}
      onClick={onClick}
      className={cn(
        "h-7 shrink-0 rounded-full border px-3 text-[12px] leading-none font-medium whitespace-nowrap transition-colors",
        selected ? "border-transparent bg-fg text-surface" : "border-line-strong text-fg-muted hover:bg-hover hover:text-fg",
        disabled && "pointer-events-none opacity-40",
      )}
    >
      {label}
    </button>
  );
}

export function ChipRow({ folders, activeFolderId, activeView, assignmentChips, assignmentView = null, onSelectFolder, onSelectView }: ChipRowProps) {
  const inert = assignmentView !== null;
  const row = useRef<HTMLDivElement>(null);
  const chosen = assignmentView ?? activeView ?? activeFolderId ?? "all";
  // The chosen chip stays in sight even when it sits past the row's end.
  useEffect(() => {
    const pressed = row.current?.querySelector<HTMLElement>("[aria-pressed=true]");
    if (pressed && row.current) row.current.scrollLeft = Math.max(0, pressed.offsetLeft + pressed.offsetWidth - row.current.clientWidth + 12);
  }, [chosen]);
  return (
    <div ref={row} role="toolbar" aria-label="Filters" className="relative flex shrink-0 gap-1.5 overflow-x-auto px-3 pt-1 pb-2 [scrollbar-width:none]">
      <Chip label="All" selected={!inert && activeView === null && activeFolderId === null} disabled={inert} onClick={() => onSelectFolder(null)} />
      <Chip label="Unread" selected={!inert && activeView === "unread"} disabled={inert} onClick={() => onSelectView("unread")} />
      {folders.map((f) => (
        <Chip key={f.id} label={f.label} selected={!inert && activeView === null && activeFolderId === f.id} disabled={inert} onClick={() => onSelectFolder(f.id)} />
      ))}
      {assignmentChips && (
        <>
          <Chip label="Unassigned" selected={inert ? assignmentView === "unassigned" : activeView === "unassigned"} onClick={() => onSelectView("unassigned")} />
          <Chip label="Mine" selected={inert ? assignmentView === "mine" : activeView === "mine"} onClick={() => onSelectView("mine")} />
        </>
      )}
    </div>
  );
}
