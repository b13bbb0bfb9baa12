import type { Q } from "@nozbe/watermelondb";
import { useEffect, useMemo, useRef, useState } from "react";
import { useStore } from "zustand";
import { homeNavStore, startPhoneConversation } from "../../../lib/home";
import { Avatar } from "../../../ui/foundations/Avatar";
import { cn } from "../../../ui/foundations/cn";
import { DialogShell } from "../../../ui/foundations/DialogShell";
import { SearchField } from "../../../ui/foundations/SearchField";
import { Icon } from "../../../ui/icons/Icon";
import { displayNumber, toE164ForLine } from "../../../lib/phone/phoneNumbers";
import { useContactResults, useContactWithNumber, useMessageLines, useTeammates, useWhatsappChats } from "../hooks/useDialogData";
import { findContactByNumber } from "../model/contactLookup";
import type { MessageLine } from "../model/lines";
import { buildResults, destinationCount, windowAfterScroll, windowRows, WINDOW_STEP, type Destination, type ResultRow } from "../model/results";
import { newMessageDialogStore } from "../store";
import { LineMenu } from "./LineMenu";
import { NumberPad } from "./NumberPad";

export interface NewMessageDialogProps {
  /** The contact search's conditions for a query (the contacts screens own the rule). */
  contactConditions: (query: string) => Q.Clause[];
}

/** The "New message" dialog, opened from the Create menu. */
export function NewMessageDialog({ contactConditions }: NewMessageDialogProps) {
  const open = useStore(newMessageDialogStore, (s) => s.open);
  const setOpen = useStore(newMessageDialogStore, (s) => s.setOpen);
  return (
    <DialogShell open={open} onOpenChange={setOpen} title="New message" width={528} height={520} bodyClassName="!gap-0 !p-0 !overflow-hidden">
      {open && <DialogBody contactConditions={contactConditions} close={() => setOpen(false)} />}
    </DialogShell>
  );
}

function DialogBody({ contactConditions, close }: NewMessageDialogProps & { close: () => void }) {
  const { lines, loaded } = useMessageLines();
  const [lineId, setLineId] = useState<string | null>(null);
  const line = lines.find((l) => l.id === lineId) ?? lines[0] ?? null;
  const [query, setQuery] = useState("");
  const [pad, setPad] = useState(false);

  const typedNumber = line && query.trim() ? toE164ForLine(query, line.e164) : null;
  const teammates = useTeammates();
  const contacts = useContactResults(query, contactConditions);
  const exact = useContactWithNumber(typedNumber);
  const chats = useWhatsappChats(line?.channel === "whatsapp" ? line.id : null);
  const whatsapp = line?.channel === "whatsapp";

  const rows = useMemo(
    () => (line ? buildResults({ query, channel: line.channel, typedNumber, teammates, contacts, contactWithTypedNumber: exact }) : []),
    [line, query, typedNumber, teammates, contacts, exact],
  );
  const total = destinationCount(rows);
  const [limit, setLimit] = useState(WINDOW_STEP);
  const list = useRef<HTMLDivElement>(null);
  // A new query starts from the first twenty again.
  useEffect(() => {
    setLimit(WINDOW_STEP);
    if (list.current) list.current.scrollTop = 0;
  }, [query, line?.id]);
  const shown = useMemo(() => windowRows(rows, limit), [rows, limit]);

  const choose = async (destination: Destination) => {
    if (!line) return;
    if (destination.kind === "teammate") {
      homeNavStore.getState().openTeamConversation(destination.member.id);
      close();
      return;
    }
    let number: string;
    let name: string;
    let isSaved: boolean;
    if (destination.kind === "contact") {
      number = destination.contact.phoneE164;
      name = destination.contact.title;
      isSaved = true;
    } else {
      number = destination.e164;
      const saved = await findContactByNumber(number);
      name = saved?.title || displayNumber(number);
      isSaved = Boolean(saved?.title);
    }
    if (line.channel === "whatsapp") {
      const chat = chats.get(number);
      if (chat) homeNavStore.getState().openWhatsappConversation(chat);
      else homeNavStore.getState().openWhatsappDraft({ senderId: line.id, contactWaId: number.replace(/^\+/, ""), e164: number, name, isSaved });
    } else {
      startPhoneConversation({ lineId: line.id, number, name, isSaved, at: Date.now() });
    }
    close();
  };

  if (loaded && lines.length === 0) {
    return (
      <div className="flex flex-1 flex-col items-center justify-center gap-1 px-8 text-center">
        <p className="text-[14px] font-medium text-fg">None of your numbers can send texts yet.</p>
        <p className="text-[13px] text-fg-muted">Turn texting on for a number to start a message.</p>
      </div>
    );
  }

  return (
    <>
      <div className="flex items-center gap-3 border-b border-line px-4 py-2.5">
        <span className="shrink-0 text-[13px] text-fg-muted">Message from</span>
        <LineMenu lines={lines} chosen={line} onChoose={(l: MessageLine) => setLineId(l.id)} />
      </div>
      <div className="px-4 pt-3 pb-2">
        <SearchField value={query} onChange={setQuery} placeholder={whatsapp ? "Search contacts or enter a number" : "Search teammates, contacts or enter a number"} />
      </div>
      <div ref={list} className="min-h-0 flex-1 overflow-y-auto px-2 pb-2" data-results="" onScroll={(e) => setLimit((l) => windowAfterScroll(l, total, e.currentTarget))}>
        {rows.length === 0 ? (
          <div className="px-4 py-10 text-center">
            <p className="text-[13px] text-fg">{whatsapp ? `No contacts match “${query.trim()}”.` : `No teammates or contacts match “${query.trim()}”.`}</p>
            <p className="mt-1 text-[12px] text-fg-muted">Type a full number to message it anyway.</p>
          </div>
        ) : (
          <ul role="listbox" aria-label="Results">
            {shown.map((row) => (
              <ResultLine key={row.key} row={row} whatsapp={whatsapp} chats={chats} onPrompt={() => setPad(true)} onChoose={(d) => void choose(d)} />
            ))}
          </ul>
        )}
      </div>
      {line && <NumberPad open={pad} onOpenChange={setPad} lineE164={line.e164} onChoose={(e164) => { setPad(false); void choose({ kind: "number", e164 }); }} />}
    </>
  );
}

const rowClass = "flex w-full items-center gap-3 rounded-lg px-2 py-2 text-left hover:bg-hover focus-visible:bg-hover outline-none";

function ResultLine({ row, whatsapp, chats, onPrompt, onChoose }: { row: ResultRow; whatsapp: boolean; chats: Map<string, string>; onPrompt: () => void; onChoose: (d: Destination) => void }) {
  if (row.kind === "heading") {
    return <li className="px-2 pt-3 pb-1 text-[11px] font-semibold tracking-wide text-fg-subtle uppercase">{row.label}</li>;
  }
  if (row.kind === "prompt") {
    return (
      <li>
        <button type="button" className={rowClass} onClick={onPrompt}>
          <span className="flex size-8 shrink-0 items-center justify-center rounded-full bg-accent-soft text-accent">
            <Icon name="plus" size={16} />
          </span>
          <Lines title={whatsapp ? "Message a number on WhatsApp" : "Message a number"} detail={whatsapp ? "The first message to a new number is a template" : "Text a number that isn't saved as a contact"} />
        </button>
      </li>
    );
  }
  const d = row.destination;
  const number = d.kind === "number" ? d.e164 : d.kind === "contact" ? d.contact.phoneE164 : null;
  const hasChat = whatsapp && number !== null && chats.has(number);
  return (
    <li>
      <button type="button" role="option" aria-selected={false} className={rowClass} onClick={() => onChoose(d)}>
        {d.kind === "number" ? (
          <span className="flex size-8 shrink-0 items-center justify-center rounded-full bg-sunken text-fg-muted">
            <Icon name="chatBubble" size={15} />
          </span>
        ) : d.kind === "teammate" ? (
          <Avatar name={d.member.name} email={d.member.email} photoUrl={d.member.photoUrl} teammate size={32} />
        ) : (
          <Avatar name={d.contact.title} size={32} />
        )}
        {d.kind === "number" ? (
          <Lines
            title={`Message ${displayNumber(d.e164)}${whatsapp ? " on WhatsApp" : ""}`}
            detail={whatsapp ? "No chat with this number yet — it starts with a template" : "Not in your contacts — the thread starts empty"}
          />
        ) : d.kind === "teammate" ? (
          <Lines title={d.member.name} detail={d.member.email} />
        ) : (
          <Lines title={d.contact.title} detail={displayNumber(d.contact.phoneE164)} />
        )}
        {hasChat && <span className={cn("ml-auto shrink-0 text-[12px] font-medium text-accent")}>Open chat</span>}
      </button>
    </li>
  );
}

function Lines({ title, detail }: { title: string; detail: string }) {
  return (
    <span className="flex min-w-0 flex-col">
      <span className="truncate text-[13px] font-medium text-fg">{title}</span>
      <span className="truncate text-[12px] text-fg-muted">{detail}</span>
    </span>
  );
}
