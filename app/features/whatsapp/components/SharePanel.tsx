import { useMemo, useState } from "react";
import { SearchField } from "../../../ui/foundations/SearchField";
import { displayNumber } from "../../../lib/phone/phoneNumbers";
import { BUSINESS_CARD_ID, contactCards, sendContactsLabel, type ShareContact } from "../model/contactShare";

export interface SharePanelProps {
  business: ShareContact;
  contacts: readonly ShareContact[];
  /** Sends the cards; true when they went. */
  onSend: (cards: Array<{ name: string; phones: string[] }>) => Promise<boolean>;
  onClose: () => void;
}

/** "Share a contact": the business card first, then the team's contacts, each ticked or not. */
export function SharePanel({ business, contacts, onSend, onClose }: SharePanelProps) {
  const [query, setQuery] = useState("");
  const [ticked, setTicked] = useState<Set<string>>(new Set());
  const [sending, setSending] = useState(false);
  const q = query.trim().toLowerCase();
  const shown = useMemo(() => (q ? contacts.filter((c) => c.name.toLowerCase().includes(q) || c.number.includes(q.replace(/[^\d+]/g, "") || "\u0000")) : contacts), [contacts, q]);
  const toggle = (id: string) =>
    setTicked((current) => {
      const next = new Set(current);
      if (next.has(id)) next.delete(id);
      else next.add(id);
      return next;
    });
  const send = async () => {
    setSending(true);
    const went = await onSend(contactCards(business, contacts, ticked));
    setSending(false);
    if (went) {
      setTicked(new Set());
      onClose();
    }
  };
  const row = (c: ShareContact, detail: string) => (
    <li key={c.id}>
      <label className="flex cursor-pointer items-center gap-2.5 rounded-lg px-2 py-1.5 hover:bg-hover">
        <input type="checkbox" checked={ticked.has(c.id)} onChange={() => toggle(c.id)} className="size-4 accent-[#008069]" />
        <span className="flex min-w-0 flex-col">
          <span className="truncate text-[13px] text-fg">{c.id === BUSINESS_CARD_ID ? "Your business card" : c.name}</span>
          <span className="truncate text-[12px] text-fg-muted">{detail}</span>
        </span>
      </label>
    </li>
  );
  return (
    <section data-wa-share="" aria-label="Share a contact" className="flex max-h-[320px] flex-col gap-2 rounded-xl border border-line bg-surface p-2.5 shadow-sm">
      <header className="flex items-center justify-between">
        <h3 className="text-[13px] font-semibold text-fg">Share a contact</h3>
        <button type="button" onClick={onClose} className="rounded-md px-2 py-0.5 text-[12px] text-fg-muted hover:bg-hover hover:text-fg">
          Close
        </button>
      </header>
      <SearchField value={query} onChange={setQuery} placeholder="Search contacts" size="sm" />
      <ul className="min-h-0 flex-1 overflow-y-auto" aria-label="Contacts to share">
        {!q && row(business, `${business.name} · ${displayNumber(business.number)}`)}
        {shown.map((c) => row(c, displayNumber(c.number)))}
      </ul>
      <div className="flex justify-end">
        <button
          type="button"
          disabled={ticked.size === 0 || sending}
          onClick={() => void send()}
          className="inline-flex h-8 items-center rounded-full bg-[#008069] px-4 text-[13px] font-medium text-white disabled:cursor-not-allowed disabled:opacity-40"
        >
          {sendContactsLabel(ticked.size)}
        </button>
      </div>
    </section>
  );
}
