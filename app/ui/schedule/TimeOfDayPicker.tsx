import { Select } from "../foundations/Select";
import { timeLabel } from "../../lib/schedule/holidays";
import { TIME_CHOICES } from "../../lib/schedule/weeklyHours";

const OPTIONS = TIME_CHOICES.map((t) => ({ key: t, label: timeLabel(t) }));

/** A half-hour time of day, shown in 12-hour form. */
export function TimeOfDayPicker({ value, onChange, label, invalid, z }: { value: string; onChange: (value: string) => void; label: string; invalid?: boolean; z?: number }) {
  return (
    <Select
      value={value}
      options={OPTIONS}
      onSelect={onChange}
      align="start"
      label={timeLabel(value)}
      ariaLabel={label}
      menuWidth="narrow"
      z={z}
      className={invalid ? "border-danger text-danger" : undefined}
    />
  );
}
