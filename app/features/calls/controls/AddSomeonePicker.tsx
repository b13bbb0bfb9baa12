// The add-someone picker: search, "Dial a number", teammates and contacts,
// with the picks sent to the room in one "add_participants".
import { Popover } from "@base-ui/react/popover";
import { useEffect, useMemo, useRef, useState, type ReactElement, type ReactNode } from "react";
import { ActionButton } from "../../../ui/foundations/buttons";
import { Avatar } from "../../../ui/foundations/Avatar";
import { cn } from "../../../ui/foundations/cn";
import { usePopoverZ } from "../../../ui/foundations/levelContext";
import { SearchField } from "../../../ui/foundations/SearchField";
import { Checkbox } from "../../../ui/inputs/Checkbox";
import { displayNumber } from "../../../lib/phone/phoneNumbers";
import { CONTACT_PAGE, nextShown } from "./contactPaging";
import { ControlIcon } from "./ControlIcon";
import { DialNumberPanel } from "./DialNumberPanel";
import { matchTeammate, useCallableContacts, useOwnLines, useTeammates } from "./directory";
import { usePicks } from "./picks";
import type { Participant, Picks } from "./room";

export const PICKER_WIDTH = 439;

interface AddSomeoneProps {
  /** The call's own line; null when it has none (teammate calls), which asks for "Call from". */
  ownLine: string | null;
  roster: readonly Participant[];
  onAdd: (picks: Picks, fromE164: string) => void;
  onClose: () => void;
  z?: number;
}

/** The picker's body, shown in a popover or a submenu. */
export function AddSomeoneBody({ ownLine, roster, onAdd, onClose, z }: AddSomeoneProps) {
  const [query, setQuery] = useState("");
  const [dialling, setDialling] = useState(false);
  const lines = useOwnLines();
  const [chosenLine, setChosenLine] = useState<string | null>(null);
  const fromLine = ownLine ?? chosenLine ?? lines[0]?.e164 ?? null;
  const picks = usePicks();
  const teammates = useTeammates();
  const inRoom = useMemo(() => new Set(roster.filter((p) => p.membership !== "failed" && p.user_id).map((p) => p.user_id!)), [roster]);
  const offered = useMemo(() => (teammates ?? []).filter((t) => !inRoom.has(t.userId)), [teammates, inRoom]);
  const matching = offered.filter((t) => matchTeammate(query, t));
  const contacts = useCallableContacts(query);
  const [shown, setShown] = useState(CONTACT_PAGE);
  const list = useRef<HTMLDivElement>(null);
  useEffect(() => {
    setShown(CONTACT_PAGE);
    if (list.current) list.current.scrollTop = 0;
  }, [query]);

  if (dialling) {
    return (
      <DialNumberPanel
        fromLine={fromLine}
        lineChoice={ownLine ? null : { lines, onChange: setChosenLine }}
        z={z}
        onClose={() => setDialling(false)}
        onAdd={(e164) => {
          picks.addDialled(e164);
          setDialling(false);
        }}
      />
    );
  }

  return (
    <div className="flex max-h-[min(560px,80vh)] flex-col">
      <div className="p-3 pb-2">
        <SearchField
          value={query}
          onChange={setQuery}
          placeholder="Search teammates and contacts"
          size="sm"
          // Keys typed into the search belong to it, never to the window's shortcuts.
          onKeyDown={(event) => {
            if (event.key !== "Escape") event.stopPropagation();
          }}
        />
      </div>
      <div
        ref={list}
        className="min-h-0 flex-1 overflow-y-auto px-1.5 pb-2"
        onScroll={(event) => setShown((s) => nextShown(s, contacts.length, event.currentTarget))}
      >
        <PickRow
          leading={<RoundGlyph name="hash" />}
          title="Dial a number"
          subtitle="Call someone who is not on the team"
          onClick={() => setDialling(true)}
        />
        {picks.dialled.map((n) => (
          <PickRow key={n} leading={<RoundGlyph name="hash" />} title={displayNumber(n)} subtitle="Dial this number" checked onClick={() => picks.removeDialled(n)} />
        ))}
        <SectionLabel>Teammates</SectionLabel>
        {teammates !== null && offered.length === 0 && <EmptyLine>No teammates to add.</EmptyLine>}
        {offered.length > 0 && matching.length === 0 && <EmptyLine>No teammates match.</EmptyLine>}
        {matching.map((t) => (
          <PickRow
            key={t.userId}
            leading={<Avatar name={t.displayName} email={t.email} photoUrl={t.photoUrl} teammate size={28} />}
            title={t.displayName}
            subtitle={t.email}
            checked={picks.userIds.includes(t.userId)}
            onClick={() => picks.toggleMember(t.userId)}
          />
        ))}
        <SectionLabel>Contacts</SectionLabel>
        {contacts.length === 0 && <EmptyLine>{query.trim() ? "No contacts match." : "No contacts yet."}</EmptyLine>}
        {contacts.slice(0, shown).map((c) => (
          <PickRow
            key={c.id}
            leading={<Avatar name={c.name || c.e164} size={28} />}
            title={c.name || displayNumber(c.e164)}
            subtitle={displayNumber(c.e164)}
            checked={picks.contactNumbers.includes(c.e164)}
            onClick={() => picks.toggleContact(c.e164)}
          />
        ))}
      </div>
      <div className="flex justify-end gap-2 border-t border-line px-3 py-2.5">
        <ActionButton variant="secondary" onClick={onClose}>
          Cancel
        </ActionButton>
        <ActionButton
          disabled={picks.count === 0 || !fromLine}
          onClick={() => {
            onAdd(picks.picks, fromLine ?? "");
            onClose();
          }}
        >
          {picks.count > 0 ? `Add (${picks.count})` : "Add"}
        </ActionButton>
      </div>
    </div>
  );
}

export function AddSomeonePicker({ trigger, open, onOpenChange, ...body }: Omit<AddSomeoneProps, "onClose"> & { trigger: ReactElement; open: boolean; onOpenChange: (open: boolean) => void }) {
  const zIndex = usePopoverZ(body.z);
  return (
    <Popover.Root open={open} onOpenChange={(next) => onOpenChange(next)}>
      <Popover.Trigger render={trigger} />
      <Popover.Portal>
        <Popover.Positioner side="top" align="center" sideOffset={8} collisionPadding={8} style={{ zIndex }}>
          <Popover.Popup
            aria-label="Add someone"
            className="overflow-hidden rounded-xl border border-line bg-raised text-fg shadow-pop outline-none"
            style={{ width: PICKER_WIDTH, maxWidth: "calc(100vw - 16px)" }}
          >
            {open && <AddSomeoneBody {...body} z={zIndex + 1} onClose={() => onOpenChange(false)} />}
          </Popover.Popup>
        </Popover.Positioner>
      </Popover.Portal>
    </Popover.Root>
  );
}

function PickRow({ leading, title, subtitle, checked, onClick }: { leading: ReactNode; title: ReactNode; subtitle?: ReactNode; checked?: boolean; onClick: () => void }) {
  return (
    <button
      type="button"
      role={checked === undefined ? undefined : "checkbox"}
      aria-checked={checked}
      onClick={onClick}
      className="flex w-full items-center gap-3 rounded-md px-2 py-1.5 text-left hover:bg-hover focus-visible:bg-hover focus-visible:outline-none"
    >
      {leading}
      <span className="flex min-w-0 flex-1 flex-col">
        <span className="truncate text-[13px] font-medium">{title}</span>
        {subtitle && <span className="truncate text-[12px] text-fg-muted">{subtitle}</span>}
      </span>
      {checked !== undefined && <Checkbox checked={checked} size="sm" />}
    </button>
  );
}

function RoundGlyph({ name }: { name: "hash" }) {
  return (
    <span className="flex h-7 w-7 shrink-0 items-center justify-center rounded-full bg-accent-soft text-accent">
      <ControlIcon name={name} size={15} />
    </span>
  );
}

const SectionLabel = ({ children }: { children: ReactNode }) => (
  <div className="px-2 pt-3 pb-1 text-[11px] font-medium tracking-wide text-fg-subtle uppercase">{children}</div>
);
const EmptyLine = ({ children }: { children: ReactNode }) => <div className={cn("px-2 py-1.5 text-[12px] text-fg-muted")}>{children}</div>;
