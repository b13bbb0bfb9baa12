// The list of a schedule's holidays (the days that don't follow the week), upcoming first, with add, change and remove.
import { useState } from "react";
import { PlainButton } from "../foundations/buttons";
import { Menu, MenuItem } from "../foundations/Menu";
import { Tooltip } from "../foundations/Tooltip";
import { Icon } from "../icons/Icon";
import { SpecialDateDialog, type SaveDates } from "./HolidayDialog";
import { dateBadge, dateSubtitle, dateTitle, listWithout, localToday, upcomingDates, type SpecialDate } from "../../lib/schedule/holidays";

/** The special dates: upcoming occurrences, each with its menu, and "Add a date". */
export function SpecialDatesEditor({ dates, onSave }: { dates: readonly SpecialDate[]; onSave: SaveDates }) {
  const [dialog, setDialog] = useState<{ editing: SpecialDate | null } | null>(null);
  const listed = upcomingDates(dates, localToday());
  return (
    <section className="flex flex-col gap-2" aria-label="Special dates">
      <div className="flex items-start justify-between gap-4">
        <div className="flex flex-col gap-0.5">
          <h3 className="text-[14px] leading-[20px] font-semibold">Special dates</h3>
          <p className="max-w-[448px] text-[12px] leading-[16px] text-fg-muted">Days that don't follow the week: holidays, closures, short days. On the day, its rule replaces the weekday's.</p>
        </div>
      </div>
      {listed.length > 0 && (
        <ul className="flex flex-col divide-y divide-line rounded-lg border border-line bg-surface">
          {listed.map(({ date, occurrence }) => {
            const badge = dateBadge(occurrence);
            const title = dateTitle(date, occurrence);
            return (
              <li key={date.start_date} className="flex items-center gap-3 px-3 py-2 hover:bg-hover" data-special-date={date.start_date}>
                <button type="button" onClick={() => setDialog({ editing: date })} className="flex min-w-0 flex-1 items-center gap-3 text-left">
                  <span className="flex h-10 w-11 shrink-0 flex-col items-center justify-center rounded-md border border-line bg-sunken leading-none">
                    <span className="text-[9px] font-semibold tracking-wide text-danger">{badge.month}</span>
                    <span className="mt-0.5 text-[13px] font-semibold">{badge.days}</span>
                  </span>
                  <span className="flex min-w-0 flex-col">
                    <span className="truncate text-[13px] font-medium">{title}</span>
                    <span className="truncate text-[12px] text-fg-muted">{dateSubtitle(date)}</span>
                  </span>
                </button>
                <Menu
                  align="end"
                  width="narrow"
                  trigger={
                    <PlainButton aria-label={`More for ${title}`} className="flex size-7 items-center justify-center rounded-md text-fg-muted hover:bg-sunken hover:text-fg">
                      <Icon name="moreHorizontal" size={16} />
                    </PlainButton>
                  }
                >
                  <MenuItem onSelect={() => setDialog({ editing: date })}>Edit</MenuItem>
                  <MenuItem tone="destructive" onSelect={() => void onSave(listWithout(dates, date.start_date))}>
                    Delete
                  </MenuItem>
                </Menu>
              </li>
            );
          })}
        </ul>
      )}
      <Tooltip label="Add a date">
        <PlainButton onClick={() => setDialog({ editing: null })} className="inline-flex h-8 items-center gap-1.5 self-start rounded-md border border-line-strong bg-surface px-2.5 text-[13px] font-medium hover:bg-hover">
          <Icon name="plus" size={14} />
          Add a date
        </PlainButton>
      </Tooltip>
      {dialog && <SpecialDateDialog editing={dialog.editing} list={dates} onSave={onSave} onClose={() => setDialog(null)} />}
    </section>
  );
}
