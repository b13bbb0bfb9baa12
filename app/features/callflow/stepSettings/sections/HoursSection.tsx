// Business hours: the number's own schedule or one kept on this step, with
// its zone (stored as the IANA identifier) and days.
import { useFlag } from "../../../../lib/flags";
import { useBusinessHours, useTimezones } from "../../../../lib/numbers";
import { SpecialDatesEditor, TimezonePicker, WeeklyHoursEditor } from "../../../../ui/schedule";
import { applyDayChange, readSpecialDates } from "../../../../lib/schedule";
import { SettingRow } from "../../../../ui/settings";
import { daysFromWeek, hoursSourcePatch, weekFromDays } from "../../model/stepHours";
import { numberZoneIdentifier, stepTimezone, zoneForStep } from "../rules/timezone";
import { BranchRow, SelectRow } from "./Rows";
import type { SectionProps } from "./types";

export function HoursSection({ data, change, branches, numberId }: SectionProps) {
  const { hours } = useBusinessHours(numberId);
  const { zones } = useTimezones();
  const datesOn = useFlag("enable_special_dates");
  const custom = data.source === "custom";
  const zone = zoneForStep(zones, data.timezone);
  const week = weekFromDays(data.days);
  return (
    <>
      <SelectRow
        title="Schedule"
        value={custom ? "custom" : "configured"}
        options={[
          { key: "configured", label: "My business hours" },
          { key: "custom", label: "Custom hours" },
        ]}
        onSelect={(k) => change(hoursSourcePatch(data, k as "configured" | "custom", numberZoneIdentifier(zones, hours?.timezone.id)))}
      />
      {custom && (
        <>
          <SettingRow
            title="Timezone"
            control={<TimezonePicker value={zone?.id ?? null} triggerLabel={zone?.name ?? (typeof data.timezone === "string" && data.timezone ? data.timezone : "Select timezone")} zones={zones} onChange={(z) => change({ timezone: stepTimezone(z) })} />}
          />
          <SettingRow title="Weekly hours" block control={<WeeklyHoursEditor hours={week} onChange={(day, c) => change({ days: daysFromWeek(applyDayChange(week, day, c)) })} />} />
          {datesOn && (
            <SpecialDatesEditor
              dates={readSpecialDates(data.specialDates)}
              onSave={async (list) => {
                change({ specialDates: list });
                return { success: true };
              }}
            />
          )}
        </>
      )}
      <BranchRow title="When open" branch="open" branches={branches} />
      <BranchRow title="When closed" branch="closed" branches={branches} />
    </>
  );
}
