// The contacts beside the keypad: a search, the recent numbers that are
// contacts, and every contact paged 30 at a time as the list scrolls.
import { useDeferredValue, useEffect, useLayoutEffect, useRef, useState, type UIEvent } from "react";
import { useStore } from "zustand";
import { Avatar } from "../../../ui/foundations/Avatar";
import { SearchField } from "../../../ui/foundations/SearchField";
import { Icon } from "../../../ui/icons/Icon";
import { displayNumber } from "../../../lib/phone/phoneNumbers";
import { useContactPicker, type ContactPickerEntry } from "../../contacts";
import { nearEnd, PAGE, recentContacts } from "../contactsPaging";
import { recentCallsStore } from "../stores";

function Heading({ children }: { children: string }) {
  return <h3 className="px-3 pt-3 pb-1 text-[11px] leading-[14px] font-medium tracking-wide text-fg-subtle uppercase">{children}</h3>;
}

function ContactRow({ entry, onDial }: { entry: ContactPickerEntry; onDial: (e164: string) => void }) {
  return (
    <li className="group flex h-12 items-center gap-2.5 rounded-md px-3 hover:bg-hover" data-contact-row="">
      <Avatar name={entry.title} size={28} />
      <span className="flex min-w-0 flex-1 flex-col">
        <span className="truncate text-[13px] font-medium text-fg">{entry.title}</span>
        <span className="truncate text-[12px] text-fg-subtle">{displayNumber(entry.phoneE164)}</span>
      </span>
      <button
        type="button"
        aria-label={`Call ${entry.title}`}
        disabled={!entry.phoneE164}
        onClick={() => onDial(entry.phoneE164)}
        className="inline-flex h-7 w-7 shrink-0 items-center justify-center rounded-full text-success transition hover:bg-success hover:text-white disabled:opacity-40"
      >
        <Icon name="phone" size={14} />
      </button>
    </li>
  );
}

export function ContactsPanel({ onDial }: { onDial: (e164: string) => void }) {
  const [query, setQuery] = useState("");
  // The field answers each key at once; the list follows when the filter is done.
  const shownQuery = useDeferredValue(query);
  const entries = useContactPicker(shownQuery);
  const recents = useStore(recentCallsStore, (s) => s.recents);
  const recent = recentContacts(entries, recents, shownQuery);
  const [limit, setLimit] = useState(PAGE);
  const scroller = useRef<HTMLDivElement | null>(null);

  // A changed list starts again at the first page.
  useEffect(() => {
    setLimit(PAGE);
    scroller.current?.scrollTo?.({ top: 0 });
  }, [entries]);

  const more = () => setLimit((n) => (n < entries.length ? n + PAGE : n));
  const onScroll = (e: UIEvent<HTMLDivElement>) => {
    if (nearEnd(e.currentTarget)) more();
  };
  // A page too short to scroll loads the next one at once.
  useLayoutEffect(() => {
    const el = scroller.current;
    if (el && el.scrollHeight > 0 && el.scrollHeight <= el.clientHeight && limit < entries.length) more();
  });

  const shown = entries.slice(0, limit);
  return (
    <section aria-label="Contacts" className="flex h-full min-h-0 w-[350px] shrink-0 flex-col border-l border-line" data-dialer-contacts="">
      <div className="p-3 pr-12 pb-1">
        <SearchField value={query} onChange={setQuery} placeholder="Search contact" focusOnShow={false} />
      </div>
      <div ref={scroller} onScroll={onScroll} className="min-h-0 flex-1 overflow-y-auto px-1 pb-2" data-contacts-scroll="">
        {recent.length > 0 && (
          <>
            <Heading>Recent</Heading>
            <ul aria-label="Recent">
              {recent.map((entry) => (
                <ContactRow key={`recent-${entry.id}`} entry={entry} onDial={onDial} />
              ))}
            </ul>
          </>
        )}
        {recent.length > 0 && <Heading>All</Heading>}
        {entries.length === 0 ? (
          <p className="px-3 py-6 text-center text-[13px] text-fg-subtle">No contacts found</p>
        ) : (
          <ul aria-label="All contacts">
            {shown.map((entry) => (
              <ContactRow key={entry.id} entry={entry} onDial={onDial} />
            ))}
          </ul>
        )}
      </div>
    </section>
  );
}
