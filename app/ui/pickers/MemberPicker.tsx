import { useRef, useState, type ReactNode } from "react";
import { ActionButton } from "../foundations/buttons";
import { Avatar } from "../foundations/Avatar";
import { cn } from "../foundations/cn";
import { FloatingPanel } from "../foundations/FloatingPanel";
import { EmptyListLine } from "../foundations/ListRow";
import { SearchField } from "../foundations/SearchField";
import { Icon } from "../icons/Icon";
import { Checkbox } from "../inputs/Checkbox";
import { displayNumber, toE164, countryOfNumber, localeRegion } from "../../lib/phone/phoneNumbers";
import { PhoneInput } from "../inputs/PhoneInput";
import {
  addNumber,
  emptySelection,
  matchesQuery,
  memberKey,
  removeNumber,
  selectionCount,
  toAddition,
  toggleKey,
  type MemberAddition,
  type MemberSelection,
} from "./memberSelection";

export interface PickerMember {
  id: string;
  name?: string | null;
  email?: string | null;
  photoUrl?: string | null;
}
export interface PickerGroup {
  id: string;
  name: string;
  memberCount: number;
}
export interface PickerDeskPhone {
  id: string;
  label: string;
  disabled?: boolean;
}

interface MemberPickerProps {
  members?: readonly PickerMember[];
  groups?: readonly PickerGroup[];
  deskPhones?: readonly PickerDeskPhone[];
  triggerLabel: ReactNode;
  onAdd: (addition: MemberAddition) => void;
  /**
   * Offers outside numbers; the number gives their country (e.g. the line
   * being set up). None (or a number not known yet) offers none.
   */
  externalFor?: string | null;
  menuZ?: number;
}

function PickRow({ checked, onClick, leading, title, meta }: { checked: boolean; onClick: () => void; leading?: ReactNode; title: ReactNode; meta?: ReactNode }) {
  return (
    <button type="button" role="checkbox" aria-checked={checked} onClick={onClick} className="flex min-h-10 w-full items-center gap-2.5 rounded-md px-2 py-1 text-left hover:bg-hover">
      <Checkbox checked={checked} size="sm" />
      {leading}
      <span className="flex min-w-0 flex-1 flex-col">
        <span className="truncate text-[13px] leading-[18px] text-fg">{title}</span>
        {meta && <span className="truncate text-[12px] leading-[16px] text-fg-muted">{meta}</span>}
      </span>
    </button>
  );
}

const GroupHeading = ({ children }: { children: ReactNode }) => (
  <div className="px-2 pt-2 pb-1 text-[11px] leading-[14px] font-medium tracking-wide text-fg-subtle uppercase">{children}</div>
);

const glyphBox = (name: "group" | "deskPhone" | "phone") => (
  <span className="flex h-7 w-7 shrink-0 items-center justify-center rounded-full bg-sunken text-fg-muted">
    <Icon name={name} size={15} />
  </span>
);

export function MemberPicker({ members = [], groups = [], deskPhones = [], triggerLabel, onAdd, externalFor, menuZ }: MemberPickerProps) {
  const triggerRef = useRef<HTMLButtonElement>(null);
  const [open, setOpen] = useState(false);
  const [query, setQuery] = useState("");
  const [sel, setSel] = useState<MemberSelection>(emptySelection);
  const [entering, setEntering] = useState(false);
  const offersNumbers = typeof externalFor === "string" && externalFor.trim() !== "";
  const externalCountry = countryOfNumber(externalFor) ?? localeRegion() ?? "US";
  const [iso, setIso] = useState(externalCountry);
  const [national, setNational] = useState("");

  const reset = () => {
    setQuery("");
    setSel(emptySelection);
    setEntering(false);
    setNational("");
    setIso(externalCountry);
  };
  const close = () => {
    setOpen(false);
    reset();
  };

  const shownMembers = members.filter((m) => matchesQuery(query, m.name, m.email));
  const shownGroups = groups.filter((g) => matchesQuery(query, g.name));
  const shownPhones = deskPhones.filter((d) => matchesQuery(query, d.label));
  const nothing = shownMembers.length + shownGroups.length + shownPhones.length + sel.numbers.length === 0;
  const count = selectionCount(sel);

  const addTyped = () => {
    const e164 = toE164(national, { countryCode: iso });
    if (!e164) return;
    setSel((s) => addNumber(s, e164));
    setNational("");
    setEntering(false);
  };

  return (
    <>
      <button
        ref={triggerRef}
        type="button"
        aria-expanded={open}
        onClick={() => (open ? close() : setOpen(true))}
        className="flex h-10 w-full items-center gap-2 rounded-lg bg-accent-soft px-3 text-[13px] font-medium text-accent hover:brightness-95"
      >
        <Icon name="plus" size={16} />
        <span className="truncate">{triggerLabel}</span>
      </button>
      <FloatingPanel open={open} anchorRef={triggerRef} onDismiss={close} z={menuZ} label="Add members" className="max-h-[420px] min-w-[300px]">
        <div className="border-b border-line p-1.5">
          <SearchField value={query} onChange={setQuery} placeholder="Search" size="sm" />
        </div>
        <div className="min-h-0 flex-1 overflow-y-auto p-1">
          {offersNumbers &&
            (entering ? (
              <div className="flex flex-col gap-2 rounded-md bg-sunken p-2">
                <PhoneInput
                  iso={iso}
                  onIso={setIso}
                  national={national}
                  onNational={setNational}
                  size="compact"
                  locked={countryOfNumber(externalFor) !== null}
                  autoFocus
                  menuZ={menuZ}
                  onKeyDown={(e) => {
                    if (e.key === "Enter") {
                      e.preventDefault();
                      addTyped();
                    }
                  }}
                />
                <div className="flex justify-end gap-2">
                  <ActionButton variant="secondary" onClick={() => setEntering(false)}>
                    Cancel
                  </ActionButton>
                  <ActionButton onClick={addTyped} disabled={!toE164(national, { countryCode: iso })}>
                    Add
                  </ActionButton>
                </div>
              </div>
            ) : (
              <button
                type="button"
                onClick={() => {
                  // The line's number may have come after the picker was drawn.
                  setIso(externalCountry);
                  setEntering(true);
                }}
                className="flex min-h-10 w-full items-center gap-2.5 rounded-md px-2 py-1 text-left hover:bg-hover">
                {glyphBox("phone")}
                <span className="flex min-w-0 flex-col">
                  <span className="text-[13px] leading-[18px] text-fg">Add Phone number</span>
                  <span className="text-[12px] leading-[16px] text-fg-muted">Add forward calls to external phone number</span>
                </span>
              </button>
            ))}
          {sel.numbers.length > 0 && (
            <>
              <GroupHeading>Phone numbers</GroupHeading>
              {sel.numbers.map((n) => (
                <PickRow key={n} checked onClick={() => setSel((s) => removeNumber(s, n))} leading={glyphBox("phone")} title={displayNumber(n)} />
              ))}
            </>
          )}
          {shownMembers.length > 0 && (
            <>
              <GroupHeading>Members</GroupHeading>
              {shownMembers.map((m) => {
                const key = memberKey("u", m.id);
                return (
                  <PickRow
                    key={key}
                    checked={sel.keys.includes(key)}
                    onClick={() => setSel((s) => toggleKey(s, key))}
                    leading={<Avatar name={m.name} email={m.email} photoUrl={m.photoUrl} teammate size={28} />}
                    title={m.name?.trim() || m.email}
                    meta={m.email}
                  />
                );
              })}
            </>
          )}
          {shownGroups.length > 0 && (
            <>
              <GroupHeading>Groups</GroupHeading>
              {shownGroups.map((g) => {
                const key = memberKey("g", g.id);
                return (
                  <PickRow
                    key={key}
                    checked={sel.keys.includes(key)}
                    onClick={() => setSel((s) => toggleKey(s, key))}
                    leading={glyphBox("group")}
                    title={g.name}
                    meta={`${g.memberCount} ${g.memberCount === 1 ? "member" : "members"}`}
                  />
                );
              })}
            </>
          )}
          {shownPhones.length > 0 && (
            <>
              <GroupHeading>Desk phones</GroupHeading>
              {shownPhones.map((d) => {
                const key = memberKey("d", d.id);
                return (
                  <PickRow
                    key={key}
                    checked={sel.keys.includes(key)}
                    onClick={() => setSel((s) => toggleKey(s, key))}
                    leading={glyphBox("deskPhone")}
                    title={d.label}
                    meta={d.disabled ? "Desk phone · disabled" : "Desk phone"}
                  />
                );
              })}
            </>
          )}
          {nothing && <EmptyListLine noun="members" />}
        </div>
        <div className={cn("flex justify-end gap-2 border-t border-line p-2")}>
          <ActionButton variant="secondary" onClick={close}>
            Cancel
          </ActionButton>
          <ActionButton
            disabled={count === 0}
            onClick={() => {
              onAdd(toAddition(sel));
              close();
            }}
          >
            {count > 0 ? `Add (${count})` : "Add"}
          </ActionButton>
        </div>
      </FloatingPanel>
    </>
  );
}
