import { useEffect, useMemo, useRef, useState } from "react";
import { shownInboxesStore, type InboxEntry } from "../../../lib/home";
import { ActionButton, CloseButton, PlainButton } from "../../../ui/foundations/buttons";
import { DialogShell } from "../../../ui/foundations/DialogShell";
import { FloatingPanel } from "../../../ui/foundations/FloatingPanel";
import { EmptyListLine } from "../../../ui/foundations/ListRow";
import { ReorderableList } from "../../../ui/inputs/ReorderableList";
import { Icon } from "../../../ui/icons/Icon";
import { InboxIcon } from "./InboxIcon";

interface ModifyViewDialogProps {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  shown: readonly InboxEntry[];
  available: readonly InboxEntry[];
  memberCount: number;
}

function AddNumberPicker({ choices, onAdd }: { choices: readonly InboxEntry[]; onAdd: (entry: InboxEntry) => void }) {
  const [open, setOpen] = useState(false);
  const [query, setQuery] = useState("");
  const anchor = useRef<HTMLDivElement>(null);
  const needle = query.trim().toLowerCase();
  const matches = choices.filter((c) => !needle || c.name.toLowerCase().includes(needle) || c.number.toLowerCase().includes(needle));
  return (
    <div ref={anchor}>
      <label className="flex h-9 items-center gap-2 rounded-md border border-line bg-surface px-2.5 text-fg-muted focus-within:ring-2 focus-within:ring-accent/25">
        <Icon name="plus" size={16} />
        <input
          value={query}
          onChange={(e) => {
            setQuery(e.target.value);
            setOpen(true);
          }}
          onFocus={() => setOpen(true)}
          placeholder="Add number"
          aria-label="Add number"
          className="h-full w-full bg-transparent text-[13px] text-fg outline-none placeholder:text-fg-muted"
        />
      </label>
      <FloatingPanel open={open} anchorRef={anchor} onDismiss={() => setOpen(false)} label="Add number">
        <div className="flex max-h-64 flex-col overflow-y-auto p-1">
          {matches.length === 0 ? (
            <EmptyListLine noun="numbers" />
          ) : (
            matches.map((entry) => (
              <PlainButton
                key={entry.serverId}
                onClick={() => {
                  onAdd(entry);
                  setQuery("");
                  setOpen(false);
                }}
                className="flex h-9 items-center gap-2 rounded-md px-2 text-left text-[13px] hover:bg-hover"
              >
                <InboxIcon entry={entry} />
                <span className="min-w-0 flex-1 truncate">{entry.name}</span>
                <span className="shrink-0 text-[12px] text-fg-muted">{entry.number}</span>
              </PlainButton>
            ))
          )}
        </div>
      </FloatingPanel>
    </div>
  );
}

/** "Modify view": which inboxes the sidebar shows, and in what order. */
export function ModifyViewDialog({ open, onOpenChange, shown, available, memberCount }: ModifyViewDialogProps) {
  const [list, setList] = useState<InboxEntry[]>([]);
  // Each opening starts from the list shown now.
  useEffect(() => {
    if (open) setList([...shown]);
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [open]);
  const choices = useMemo(() => available.filter((a) => !list.some((l) => l.serverId === a.serverId) && a.kind !== "team_chat"), [available, list]);
  const reorder = (from: number, to: number) =>
    setList((current) => {
      const next = [...current];
      const [moved] = next.splice(from, 1);
      next.splice(to, 0, moved!);
      return next;
    });
  const save = () => {
    shownInboxesStore.getState().save(
      list.map((e) => e.serverId),
      memberCount,
    );
    onOpenChange(false);
  };
  return (
    <DialogShell
      open={open}
      onOpenChange={onOpenChange}
      title="Modify view"
      footer={
        <>
          <ActionButton variant="secondary" onClick={() => onOpenChange(false)}>
            Cancel
          </ActionButton>
          <ActionButton onClick={save}>Save</ActionButton>
        </>
      }
    >
      <ReorderableList items={list} getId={(e) => e.serverId} onReorder={reorder} className="flex flex-col gap-1">
        {(entry) => (
          <div className="flex h-9 items-center gap-2 pr-1 text-[13px]">
            <InboxIcon entry={entry} />
            <span className="min-w-0 flex-1 truncate">{entry.name}</span>
            <span className="shrink-0 text-[12px] text-fg-muted">{entry.number}</span>
            {entry.kind !== "team_chat" && (
              <CloseButton size={24} label="Remove number" onClick={() => setList((l) => l.filter((x) => x.serverId !== entry.serverId))} />
            )}
          </div>
        )}
      </ReorderableList>
      <AddNumberPicker choices={choices} onAdd={(entry) => setList((l) => [...l, entry])} />
    </DialogShell>
  );
}
