import { useRef, useState } from "react";
import { FloatingPanel } from "../foundations/FloatingPanel";
import { EmptyListLine } from "../foundations/ListRow";
import { SearchField } from "../foundations/SearchField";
import { Icon } from "../icons/Icon";
import { filterTimezones, type TimezoneChoice } from "../../lib/schedule/timezones";

interface TimezonePickerProps {
  value: string | null;
  triggerLabel: string;
  zones: readonly TimezoneChoice[];
  onChange: (zone: TimezoneChoice) => void;
  z?: number;
}

/** A combobox of timezones: a search field and every zone with its UTC offset, the chosen one ticked. */
export function TimezonePicker({ value, triggerLabel, zones, onChange, z }: TimezonePickerProps) {
  const trigger = useRef<HTMLButtonElement>(null);
  const [open, setOpen] = useState(false);
  const [query, setQuery] = useState("");
  const chosen = zones.find((zone) => zone.id === value) ?? null;
  const shown = filterTimezones(zones, query, chosen?.name ?? null);
  const close = () => {
    setOpen(false);
    setQuery("");
  };
  return (
    <>
      <button
        ref={trigger}
        type="button"
        role="combobox"
        aria-expanded={open}
        aria-label="Timezone"
        onClick={() => (open ? close() : setOpen(true))}
        className="inline-flex h-8 max-w-[260px] items-center gap-1.5 rounded-md border border-line-strong bg-surface px-2.5 text-[13px] hover:bg-hover"
      >
        <span className="min-w-0 truncate">{triggerLabel}</span>
        <Icon name="chevronDown" size={14} className="shrink-0 text-fg-muted" />
      </button>
      <FloatingPanel open={open} anchorRef={trigger} onDismiss={close} width={300} placement="bottom-end" z={z} label="Timezones" className="max-h-[360px]">
        <div className="border-b border-line p-1.5">
          <SearchField value={query} onChange={setQuery} placeholder="Search timezones" size="sm" />
        </div>
        <ul role="listbox" aria-label="Timezones" className="min-h-0 flex-1 overflow-y-auto p-1">
          {shown.map((zone) => (
            <li key={zone.id} role="option" aria-selected={zone.id === value}>
              <button
                type="button"
                onClick={() => {
                  onChange(zone);
                  close();
                }}
                className="flex min-h-8 w-full items-center gap-2 rounded-md px-2 text-left text-[13px] hover:bg-hover"
              >
                <span className="min-w-0 flex-1 truncate">{zone.name}</span>
                <span className="shrink-0 text-[12px] text-fg-muted">{zone.utc_offset}</span>
                <span className="w-3.5 shrink-0">{zone.id === value && <Icon name="check" size={14} className="text-accent" label="Selected" />}</span>
              </button>
            </li>
          ))}
          {shown.length === 0 && <EmptyListLine noun="timezones" />}
        </ul>
      </FloatingPanel>
    </>
  );
}
