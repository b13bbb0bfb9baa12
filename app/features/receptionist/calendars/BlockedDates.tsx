// The blocked-dates editor: a button naming what is blocked, and a popover
// that lists the periods and adds a day or a stretch of them.
import { useRef, useState } from "react";
import { ActionButton, PlainButton } from "../../../ui/foundations/buttons";
import { FloatingPanel } from "../../../ui/foundations/FloatingPanel";
import { TextInput } from "../../../ui/foundations/fields";
import { blockedButtonText, periodOf, periodText, samePeriod, type BlockedPeriod } from "./bookingText";

export function BlockedDates({ periods, onChange }: { periods: readonly BlockedPeriod[]; onChange: (next: BlockedPeriod[]) => void }) {
  const [open, setOpen] = useState(false);
  const [from, setFrom] = useState("");
  const [to, setTo] = useState("");
  const anchor = useRef<HTMLButtonElement>(null);
  const period = periodOf(from, to);
  const known = period !== null && periods.some((p) => samePeriod(p, period));
  const add = () => {
    if (!period || known) return;
    onChange([...periods, period]);
    setFrom("");
    setTo("");
  };
  return (
    <>
      <ActionButton ref={anchor} variant="secondary" aria-label="Blocked dates" onClick={() => setOpen((o) => !o)}>
        {blockedButtonText(periods)}
      </ActionButton>
      <FloatingPanel open={open} anchorRef={anchor} onDismiss={() => setOpen(false)} width={360} placement="bottom-end" label="Blocked dates" className="p-3">
        <div className="flex flex-col gap-3" data-blocked-dates="">
          {periods.length === 0 ? (
            <p className="text-[12px] text-fg-muted">Nothing blocked. A caller can book any open day in the window.</p>
          ) : (
            <ul className="flex flex-col gap-1">
              {periods.map((p) => (
                <li key={`${p.from}:${p.to}`} className="flex items-center justify-between gap-2 text-[13px]">
                  <span>{periodText(p)}</span>
                  <PlainButton className="text-[12px] text-accent" onClick={() => onChange(periods.filter((x) => !samePeriod(x, p)))} aria-label={`Remove ${periodText(p)}`}>
                    Remove
                  </PlainButton>
                </li>
              ))}
            </ul>
          )}
          <span className="text-[13px] font-medium">Block a day, or a stretch of them</span>
          <div className="flex gap-2">
            <label className="flex min-w-0 flex-1 flex-col gap-1 text-[12px]">
              Blocked from
              <TextInput type="date" className="w-full min-w-0" aria-label="Blocked from" value={from} onChange={(e) => setFrom(e.target.value)} />
            </label>
            <label className="flex min-w-0 flex-1 flex-col gap-1 text-[12px]">
              Blocked until
              <TextInput type="date" className="w-full min-w-0" aria-label="Blocked until" value={to} min={from || undefined} onChange={(e) => setTo(e.target.value)} />
            </label>
          </div>
          <p className="text-[12px] text-fg-muted">{known ? "Those days are already blocked." : "Leave the second date empty for a single day."}</p>
          <ActionButton className="self-end" disabled={!period || known} onClick={add}>
            Add
          </ActionButton>
        </div>
      </FloatingPanel>
    </>
  );
}
