// The dialog that adds or changes one holiday: a day or run of days closed, or open at other times, once or every year.
import { useRef, useState } from "react";
import { ActionButton } from "../foundations/buttons";
import { DialogShell } from "../foundations/DialogShell";
import type { DialogLevel } from "../foundations/levels";
import { Field, TextInput } from "../foundations/fields";
import { FloatingPanel } from "../foundations/FloatingPanel";
import { SegmentedControl } from "../foundations/SegmentedControl";
import { Icon } from "../icons/Icon";
import { Checkbox } from "../inputs/Checkbox";
import { DateRangePicker } from "../pickers/DateRangePicker";
import { listAfterSave, listWithout, localToday, newSpecialDate, rangeTextWithYear, type SpecialDate } from "../../lib/schedule/holidays";
import { TimeOfDayPicker } from "./TimeOfDayPicker";
import { DEFAULT_FROM, DEFAULT_TO } from "../../lib/schedule/weeklyHours";

export type SaveDates = (list: SpecialDate[]) => Promise<{ success: boolean; error?: string }>;

interface SpecialDateDialogProps {
  /** The date being edited, or null for a new one. */
  editing: SpecialDate | null;
  list: readonly SpecialDate[];
  onSave: SaveDates;
  onClose: () => void;
  level?: DialogLevel;
}

/** Adds or edits one special date; nothing reaches the host before Save. */
export function SpecialDateDialog({ editing, list, onSave, onClose, level = "dialog" }: SpecialDateDialogProps) {
  const originalStart = editing?.start_date ?? null;
  const [draft, setDraft] = useState<SpecialDate>(() => editing ?? newSpecialDate(localToday()));
  const [error, setError] = useState<string | null>(null);
  const [saving, setSaving] = useState(false);
  const [picking, setPicking] = useState(false);
  const datesButton = useRef<HTMLButtonElement>(null);

  const change = (next: Partial<SpecialDate>) => {
    setDraft((d) => ({ ...d, ...next }));
    setError(null);
  };

  const run = async (next: SpecialDate[]) => {
    setSaving(true);
    const result = await onSave(next);
    setSaving(false);
    if (result.success) onClose();
    else setError(result.error ?? "Couldn't save the date.");
  };

  const save = () => {
    const outcome = listAfterSave(list, draft, originalStart, localToday());
    if (!outcome.ok) {
      setError(outcome.error);
      return;
    }
    void run(outcome.list);
  };

  const footer = (
    <div className="flex w-full items-center gap-3">
      {editing && (
        <ActionButton variant="destructive" disabled={saving} onClick={() => void run(listWithout(list, originalStart!))}>
          Delete date
        </ActionButton>
      )}
      <span className="flex-1" />
      <ActionButton variant="secondary" onClick={onClose}>
        Cancel
      </ActionButton>
      <ActionButton disabled={saving} onClick={save}>
        {saving ? "Saving…" : editing ? "Save" : "Add date"}
      </ActionButton>
    </div>
  );

  return (
    <DialogShell open onOpenChange={(open) => !open && onClose()} title={editing ? "Edit special date" : "Add a special date"} width={440} level={level} footer={footer}>
      <p className="text-[13px] leading-[18px] text-fg-muted">A day that doesn't follow the weekly hours. On it, this rule replaces the weekday's.</p>
      <Field label="Name">
        {(id) => <TextInput id={id} look="field" value={draft.name ?? ""} maxLength={60} placeholder="Christmas Day" onChange={(e) => change({ name: e.target.value })} />}
      </Field>
      <Field label="Dates">
        {(id) => (
          <button
            id={id}
            ref={datesButton}
            type="button"
            aria-expanded={picking}
            onClick={() => setPicking((p) => !p)}
            className="flex h-8 items-center gap-2 rounded-md border border-line bg-surface px-2.5 text-left text-[13px] hover:bg-hover"
          >
            <Icon name="clock" size={14} className="text-fg-muted" />
            <span className="flex-1 truncate">{rangeTextWithYear(draft.start_date, draft.end_date)}</span>
            <Icon name="chevronDown" size={14} className="text-fg-muted" />
          </button>
        )}
      </Field>
      <FloatingPanel open={picking} anchorRef={datesButton} onDismiss={() => setPicking(false)} width="anchor" label="Dates" className="min-w-[584px]">
        <DateRangePicker
          label="Dates"
          value={{ start: draft.start_date, end: draft.end_date }}
          onCancel={() => setPicking(false)}
          onApply={(range) => {
            change({ start_date: range.start, end_date: range.end });
            setPicking(false);
          }}
        />
      </FloatingPanel>
      <Field label="Hours">
        <div className="flex flex-col gap-2">
          <SegmentedControl
            size="sm"
            ariaLabel="Hours"
            className="self-start"
            value={draft.closed_all_day ? "closed" : "open"}
            options={[
              { value: "closed", label: "Closed all day" },
              { value: "open", label: "Open" },
            ]}
            onChange={(v) =>
              change(
                v === "closed"
                  ? { closed_all_day: true }
                  : { closed_all_day: false, from_time: draft.from_time ?? DEFAULT_FROM, to_time: draft.to_time ?? DEFAULT_TO },
              )
            }
          />
          {!draft.closed_all_day && (
            <div className="flex items-center gap-2">
              <TimeOfDayPicker label="Opens" value={draft.from_time ?? DEFAULT_FROM} onChange={(from_time) => change({ from_time })} />
              <span className="text-fg-subtle">–</span>
              <TimeOfDayPicker label="Closes" value={draft.to_time ?? DEFAULT_TO} onChange={(to_time) => change({ to_time })} />
            </div>
          )}
        </div>
      </Field>
      <button type="button" role="checkbox" aria-checked={draft.every_year} onClick={() => change({ every_year: !draft.every_year })} className="flex items-center gap-2 self-start text-[13px]">
        <Checkbox checked={draft.every_year} size="sm" />
        Repeat every year
      </button>
      {error && (
        <p role="alert" className="text-[13px] leading-[18px] text-danger">
          {error}
        </p>
      )}
    </DialogShell>
  );
}
