import { useMemo, useRef, useState, type ReactNode } from "react";
import { useQuery } from "@tanstack/react-query";
import { useVirtualizer } from "@tanstack/react-virtual";
import { Avatar } from "../../../ui/foundations/Avatar";
import { ActionButton, PlainButton } from "../../../ui/foundations/buttons";
import { ConfirmDialog } from "../../../ui/foundations/ConfirmDialog";
import { cn } from "../../../ui/foundations/cn";
import { Icon } from "../../../ui/icons/Icon";
import { Checkbox } from "../../../ui/inputs/Checkbox";
import { deleteContacts, refreshContacts } from "../api/contactOperations";
import { contactCount, searchText, type Contact } from "../contactShape";
import { failureToast, successToast } from "../feedback";
import { useOpenPanelKey } from "../frame";
import { useContactList } from "../hooks/useContacts";
import { useContactImport } from "../import/useContactImport";
import { downloadExport } from "../import/files";
import { openContact, openNewContact } from "../openers";

export const CONTACTS_SYNC_KEY = ["contacts", "sync"] as const;
const ROW_HEIGHT = 44;

export function ContactsPage({ sidebarOpener }: { sidebarOpener?: ReactNode }) {
  const { contacts, loaded } = useContactList();
  const refresh = useQuery({ queryKey: CONTACTS_SYNC_KEY, queryFn: refreshContacts, refetchOnWindowFocus: false, retry: false });
  const [search, setSearch] = useState("");
  const [ticked, setTicked] = useState<ReadonlySet<string>>(new Set());
  const [confirming, setConfirming] = useState(false);
  const { openImport, importDialog } = useContactImport(() => setSearch(""));
  const openKey = useOpenPanelKey();

  // Each contact's searched text, lower-cased once per change of the list rather than per keystroke.
  const searched = useMemo(() => contacts.map(searchText), [contacts]);
  const shown = useMemo(() => {
    const q = search.trim().toLowerCase();
    return q ? contacts.filter((_, i) => searched[i]!.includes(q)) : contacts;
  }, [contacts, searched, search]);
  // Ticks of contacts that have gone (deleted elsewhere) do not count.
  const tickedIds = useMemo(() => contacts.filter((c) => ticked.has(c.id)).map((c) => c.id), [contacts, ticked]);

  const toggle = (id: string) =>
    setTicked((prev) => {
      const next = new Set(prev);
      if (next.has(id)) next.delete(id);
      else next.add(id);
      return next;
    });

  const bulkDelete = async () => {
    try {
      const n = await deleteContacts(tickedIds);
      successToast(`${contactCount(n)} deleted`);
      setTicked(new Set());
      return true;
    } catch (cause) {
      failureToast(cause, "Couldn't delete contacts");
      return false;
    }
  };

  const settled = loaded && !refresh.isFetching;
  return (
    <div className="relative flex h-full min-h-0 flex-1 flex-col bg-surface text-fg">
      <header className="flex h-14 shrink-0 items-center gap-2 border-b border-line px-3">
        {sidebarOpener}
        <label className="flex h-8 min-w-0 flex-1 items-center gap-2 rounded-full border border-line-strong bg-surface px-3 text-fg-muted focus-within:ring-2 focus-within:ring-accent/25">
          <Icon name="search" size={14} />
          <input
            type="text"
            value={search}
            onChange={(e) => setSearch(e.target.value)}
            placeholder="Search"
            aria-label="Search"
            className="h-full min-w-0 flex-1 bg-transparent text-[13px] text-fg outline-none placeholder:text-fg-subtle"
          />
        </label>
        <ActionButton variant="secondary" onClick={() => downloadExport(contacts)} disabled={contacts.length === 0}>
          <Icon name="download" size={14} />
          Export
        </ActionButton>
        <ActionButton variant="secondary" onClick={openImport}>
          <Icon name="upload" size={14} />
          Import
        </ActionButton>
        <ActionButton onClick={() => openNewContact()}>
          <Icon name="plus" size={14} />
          Add
        </ActionButton>
      </header>
      {shown.length > 0 ? (
        <ContactRows
          contacts={shown}
          ticked={ticked}
          anyTicked={tickedIds.length > 0}
          activeId={openKey}
          onToggle={toggle}
          onOpen={(id) => openContact(id)}
        />
      ) : (
        settled && <EmptyState search={search.trim()} />
      )}
      {tickedIds.length > 0 && (
        <div
          role="toolbar"
          aria-label="Selection"
          className="absolute bottom-4 left-1/2 flex -translate-x-1/2 items-center gap-3 rounded-full border border-line bg-raised py-1.5 pr-1.5 pl-4 shadow-pop"
        >
          <span className="text-[13px] font-medium">{tickedIds.length.toLocaleString()} selected</span>
          <ActionButton variant="secondary" className="rounded-full" onClick={() => setTicked(new Set())}>
            Deselect
          </ActionButton>
          <ActionButton variant="destructive" className="rounded-full" onClick={() => setConfirming(true)}>
            Delete
          </ActionButton>
        </div>
      )}
      <ConfirmDialog
        open={confirming}
        onOpenChange={setConfirming}
        title={`Delete ${contactCount(tickedIds.length)}`}
        message={
          <>
            <strong className="font-semibold text-fg">{contactCount(tickedIds.length)}</strong> will be removed for everyone on the team. Calls and messages stay, but they'll show the number instead of the name.
          </>
        }
        confirmLabel={`Delete ${contactCount(tickedIds.length)}`}
        busyLabel="Deleting…"
        destructive
        onConfirm={bulkDelete}
      />
      {importDialog}
    </div>
  );
}

function EmptyState({ search }: { search: string }) {
  return (
    <div className="flex flex-1 flex-col items-center justify-center gap-1 px-6 text-center">
      <p className="text-[14px] font-semibold text-fg">{search ? `No contacts match “${search}”` : "No contacts yet"}</p>
      <p className="text-[13px] text-fg-muted">{search ? "Searched names, companies, emails and numbers." : "Add someone, or import a CSV."}</p>
    </div>
  );
}

interface RowsProps {
  contacts: Contact[];
  ticked: ReadonlySet<string>;
  anyTicked: boolean;
  activeId: string | null;
  onToggle: (id: string) => void;
  onOpen: (id: string) => void;
}

/** Only the rows in view (and a few around them) are in the page. */
function ContactRows({ contacts, ticked, anyTicked, activeId, onToggle, onOpen }: RowsProps) {
  const scroller = useRef<HTMLDivElement>(null);
  const virtualizer = useVirtualizer({
    count: contacts.length,
    getScrollElement: () => scroller.current,
    estimateSize: () => ROW_HEIGHT,
    overscan: 8,
    getItemKey: (i) => contacts[i]!.id,
    initialRect: { width: 800, height: 800 },
  });
  return (
    <div ref={scroller} className="min-h-0 flex-1 overflow-y-auto px-2 py-1" data-testid="contact-list">
      <ul role="list" aria-label="Contacts" className="relative" style={{ height: virtualizer.getTotalSize() }}>
        {virtualizer.getVirtualItems().map((item) => {
          const c = contacts[item.index]!;
          const isTicked = ticked.has(c.id);
          return (
            <li
              key={item.key}
              className="absolute inset-x-0"
              style={{ top: 0, height: ROW_HEIGHT, transform: `translateY(${item.start}px)` }}
              data-contact-id={c.id}
            >
              <div
                className={cn(
                  "flex h-full items-center gap-2.5 rounded-md px-2",
                  c.id === activeId ? "bg-selected" : isTicked ? "bg-accent-soft" : "hover:bg-hover",
                )}
                data-active={c.id === activeId || undefined}
              >
                <PlainButton role="checkbox" aria-checked={isTicked} aria-label="Select contact" className="flex size-6 items-center justify-center" onClick={() => onToggle(c.id)}>
                  <Checkbox checked={isTicked} size="sm" />
                </PlainButton>
                <PlainButton className="flex h-full min-w-0 flex-1 items-center gap-2.5 text-left" onClick={() => (anyTicked ? onToggle(c.id) : onOpen(c.id))}>
                  <span aria-hidden className="flex">
                    <Avatar name={c.name} size={20} />
                  </span>
                  <span className="truncate text-[14px] text-fg" data-name="">
                    {c.name}
                  </span>
                  {c.company && <span className="truncate text-[13px] text-fg-muted">{c.company}</span>}
                </PlainButton>
              </div>
            </li>
          );
        })}
      </ul>
    </div>
  );
}
