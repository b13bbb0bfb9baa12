import { useState } from "react";
import { parseDate, type CalendarDate } from "@internationalized/date";
import { Button, CalendarCell, CalendarGrid, CalendarGridBody, CalendarGridHeader, CalendarHeaderCell, Heading, RangeCalendar } from "react-aria-components";
import { ActionButton } from "../foundations/buttons";
import { cn } from "../foundations/cn";
import { Icon } from "../icons/Icon";

export interface DateRange {
  /** YYYY-MM-DD */
  start: string;
  end: string;
}

interface DateRangePickerProps {
  label: string;
  value: DateRange | null;
  /** The last day that can be picked (YYYY-MM-DD); none when absent. */
  maxDate?: string;
  onApply: (range: DateRange) => void;
  onCancel: () => void;
  /** Forgets the picked range; the button is shown only when given. */
  onClear?: () => void;
}

const MONTHS = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"];

function safeDate(iso: string | undefined): CalendarDate | undefined {
  if (!iso) return undefined;
  try {
    return parseDate(iso);
  } catch {
    return undefined;
  }
}

const fieldText = (d: CalendarDate | undefined) => (d ? `${d.day} ${MONTHS[d.month - 1]} ${d.year}` : null);

function DateField({ label, value, placeholder }: { label: string; value: string | null; placeholder: string }) {
  return (
    <div className="flex min-w-0 flex-1 flex-col gap-1">
      <span className="text-[12px] leading-[16px] font-medium text-fg-muted">{label}</span>
      <span className={cn("flex h-8 items-center rounded-md border border-line bg-surface px-2.5 text-[13px]", !value && "text-fg-subtle")} data-field={label}>
        {value ?? placeholder}
      </span>
    </div>
  );
}

function MonthGrid({ offset }: { offset?: number }) {
  return (
    <CalendarGrid offset={offset ? { months: offset } : undefined} weekdayStyle="short" className="border-separate border-spacing-y-0.5">
      <CalendarGridHeader>{(day) => <CalendarHeaderCell className="h-7 w-8 text-[11px] font-medium text-fg-subtle">{day}</CalendarHeaderCell>}</CalendarGridHeader>
      <CalendarGridBody>
        {(date) => (
          <CalendarCell
            date={date}
            className={({ isSelected, isSelectionStart, isSelectionEnd, isDisabled, isOutsideMonth, isFocusVisible }) =>
              cn(
                "flex h-8 w-8 cursor-default items-center justify-center text-[13px] outline-none",
                isOutsideMonth && "invisible",
                isDisabled && "text-fg-subtle opacity-40",
                !isSelected && !isDisabled && "rounded-md hover:bg-hover",
                isSelected && !(isSelectionStart || isSelectionEnd) && "bg-accent-soft text-fg",
                (isSelectionStart || isSelectionEnd) && "rounded-md bg-accent font-medium text-accent-fg",
                isFocusVisible && "ring-2 ring-accent",
              )
            }
          />
        )}
      </CalendarGridBody>
    </CalendarGrid>
  );
}

/**
 * Two months side by side with previous and next arrows, the picked start
 * and end, and Clear, Cancel and Apply (enabled once a whole range is
 * picked).
 */
export function DateRangePicker({ label, value, maxDate, onApply, onCancel, onClear }: DateRangePickerProps) {
  const [range, setRange] = useState<{ start: CalendarDate; end: CalendarDate } | null>(() => {
    const start = safeDate(value?.start);
    const end = safeDate(value?.end);
    return start && end ? { start, end } : null;
  });
  const max = safeDate(maxDate);
  return (
    <div className="flex flex-col gap-3 p-3" data-range-picker="">
      <RangeCalendar
        aria-label={label}
        value={range}
        onChange={(r) => setRange(r ? { start: r.start as CalendarDate, end: r.end as CalendarDate } : null)}
        maxValue={max}
        visibleDuration={{ months: 2 }}
        defaultFocusedValue={range?.start ?? max}
        className="flex flex-col gap-2"
      >
        <header className="flex items-center gap-2">
          <Button slot="previous" aria-label="Previous" className="flex size-7 items-center justify-center rounded-md text-fg-muted hover:bg-hover">
            <Icon name="chevronLeft" size={16} />
          </Button>
          <Heading className="flex-1 text-center text-[13px] font-semibold" />
          <Button slot="next" aria-label="Next" className="flex size-7 items-center justify-center rounded-md text-fg-muted hover:bg-hover">
            <Icon name="chevronRight" size={16} />
          </Button>
        </header>
        <div className="flex gap-4">
          <MonthGrid />
          <MonthGrid offset={1} />
        </div>
      </RangeCalendar>
      <div className="flex items-end gap-2">
        <DateField label="Start" value={fieldText(range?.start)} placeholder="Pick a start date" />
        <span className="pb-1.5 text-fg-subtle">→</span>
        <DateField label="End" value={fieldText(range?.end)} placeholder="Pick an end date" />
      </div>
      <div className="flex items-center gap-2">
        {onClear && (
          <ActionButton
            variant="secondary"
            onClick={() => {
              setRange(null);
              onClear();
            }}
          >
            Clear
          </ActionButton>
        )}
        <span className="flex-1" />
        <ActionButton variant="secondary" onClick={onCancel}>
          Cancel
        </ActionButton>
        <ActionButton disabled={!range} onClick={() => range && onApply({ start: range.start.toString(), end: range.end.toString() })}>
          Apply
        </ActionButton>
      </div>
    </div>
  );
}
