// Who owns a conversation, and whether it is archived: the thread header's
// assignee picker (wide), its "More" submenu (narrow) and the archive toggle.
import { useMemo, useRef, useState } from "react";
import { useFlag } from "../../../lib/flags";
import { Avatar } from "../../../ui/foundations/Avatar";
import { ActionButton, PlainButton } from "../../../ui/foundations/buttons";
import { FloatingPanel } from "../../../ui/foundations/FloatingPanel";
import { MenuCheckboxItem, MenuItem, MenuSeparator, Submenu } from "../../../ui/foundations/Menu";
import { Icon } from "../../../ui/icons/Icon";
import { assignOne, moveOne } from "../api/ownership";
import { useFolders } from "../hooks/useFolders";
import { useViewerId } from "../hooks/usePeople";
import { useRoster } from "../hooks/useRoster";
import type { Person } from "../model/people";

export interface OwnedConversation {
  /** The service's id; null while the conversation is not started. */
  id: string | null;
  folderId: string | null;
  assigneeId: string | null;
  phoneNumberId?: string | null;
  whatsappSenderId?: string | null;
}

export type ArchiveAction = { label: "Archive" | "Open"; folderId: string } | null;

/** "Open" moves an archived conversation to the open folder, "Archive" the rest to the archived one; nothing without both folders. */
export function archiveAction(conversation: Pick<OwnedConversation, "id" | "folderId">, archivedFolderId: string | null, openFolderId: string | null): ArchiveAction {
  if (!conversation.id || !conversation.folderId || !archivedFolderId || !openFolderId) return null;
  return conversation.folderId === archivedFolderId ? { label: "Open", folderId: openFolderId } : { label: "Archive", folderId: archivedFolderId };
}

/** Roster rows filtered by the typed name. */
export function filterRoster(people: readonly Person[], query: string): Person[] {
  const q = query.trim().toLowerCase();
  return q ? people.filter((p) => p.name.toLowerCase().includes(q)) : [...people];
}

function useOwnership(conversation: OwnedConversation) {
  const on = useFlag("enable_conversation_assignment");
  const roster = useRoster(conversation);
  const viewerId = useViewerId();
  const { archivedFolderId, openFolderId } = useFolders();
  const assignee = roster.find((p) => p.id === conversation.assigneeId) ?? null;
  return { on: on && conversation.id !== null, roster, viewerId, assignee, archive: archiveAction(conversation, archivedFolderId, openFolderId) };
}

export function ArchiveToggle({ conversation }: { conversation: OwnedConversation }) {
  const { on, archive } = useOwnership(conversation);
  if (!on || !archive) return null;
  return (
    <ActionButton variant="secondary" onClick={() => void moveOne(conversation.id!, archive.folderId)}>
      <Icon name={archive.label === "Open" ? "inbox" : "check"} size={14} />
      {archive.label}
    </ActionButton>
  );
}

/** Wide layout: the assignee button with its searchable popup, then the archive toggle. */
export function AssigneePicker({ conversation }: { conversation: OwnedConversation }) {
  const { on, roster, viewerId, assignee } = useOwnership(conversation);
  const [open, setOpen] = useState(false);
  const [query, setQuery] = useState("");
  const anchor = useRef<HTMLButtonElement>(null);
  const shown = useMemo(() => filterRoster(roster, query), [roster, query]);
  if (!on) return null;
  const choose = (id: string | null) => {
    setOpen(false);
    setQuery("");
    void assignOne(conversation.id!, id);
  };
  return (
    <>
      <PlainButton
        ref={anchor}
        aria-label={assignee ? `Assigned to ${assignee.name}` : "Assign"}
        aria-expanded={open}
        onClick={() => setOpen(!open)}
        className="flex h-8 items-center gap-1.5 rounded-md border border-line-strong px-2 text-[13px] text-fg hover:bg-hover"
      >
        {assignee ? <Avatar name={assignee.name} photoUrl={assignee.photoUrl} teammate size={18} /> : <Icon name="person" size={14} />}
        <span className="max-w-[140px] truncate">{assignee ? assignee.name : "Assign"}</span>
        <Icon name="chevronDown" size={12} className="text-fg-subtle" />
      </PlainButton>
      <FloatingPanel open={open} anchorRef={anchor} onDismiss={() => setOpen(false)} width={260} label="Assign" placement="bottom-end">
        <div className="p-1">
          <input
            autoFocus
            value={query}
            onChange={(e) => setQuery(e.target.value)}
            placeholder="Search teammates…"
            aria-label="Search teammates…"
            className="mb-1 h-8 w-full rounded-md bg-sunken px-2 text-[13px] text-fg outline-none placeholder:text-fg-subtle"
          />
          {shown.length === 0 && <p className="px-2 py-2 text-[13px] text-fg-muted">No teammates found</p>}
          {shown.map((p) => (
            <button
              key={p.id}
              type="button"
              role="menuitemradio"
              aria-checked={p.id === conversation.assigneeId}
              onClick={() => choose(p.id)}
              className="flex h-8 w-full items-center gap-2 rounded-md px-2 text-left text-[13px] hover:bg-hover"
            >
              <Avatar name={p.name} photoUrl={p.photoUrl} teammate size={18} />
              <span className="min-w-0 flex-1 truncate">{p.id === viewerId ? "Assign to me" : p.name}</span>
              {p.id === conversation.assigneeId && <Icon name="check" size={14} className="text-accent" />}
            </button>
          ))}
          {conversation.assigneeId && (
            <button type="button" onClick={() => choose(null)} className="mt-1 flex h-8 w-full items-center gap-2 rounded-md border-t border-line px-2 text-left text-[13px] text-fg-muted hover:bg-hover">
              <Icon name="close" size={14} />
              Unassign
            </button>
          )}
        </div>
      </FloatingPanel>
    </>
  );
}

/** Narrow layout, inside the thread's "More" menu. */
export function OwnershipMenuItems({ conversation }: { conversation: OwnedConversation }) {
  const { on, roster, assignee, archive } = useOwnership(conversation);
  if (!on) return null;
  return (
    <>
      <Submenu label={assignee ? "Assigned to" : "Assign"} detail={assignee?.name} icon={<Icon name="person" size={14} />}>
        {roster.map((p) => (
          <MenuCheckboxItem key={p.id} checked={p.id === conversation.assigneeId} onCheckedChange={() => void assignOne(conversation.id!, p.id)}>
            {p.name}
          </MenuCheckboxItem>
        ))}
        {conversation.assigneeId && (
          <>
            <MenuSeparator />
            <MenuItem onSelect={() => void assignOne(conversation.id!, null)}>Unassign</MenuItem>
          </>
        )}
      </Submenu>
      {archive && <MenuItem onSelect={() => void moveOne(conversation.id!, archive.folderId)}>{archive.label}</MenuItem>}
      <MenuSeparator />
    </>
  );
}

/** The wide thread header's pair: assignee picker and archive toggle. */
export function OwnershipControls({ conversation }: { conversation: OwnedConversation }) {
  return (
    <div className="flex items-center gap-2">
      <AssigneePicker conversation={conversation} />
      <ArchiveToggle conversation={conversation} />
    </div>
  );
}
