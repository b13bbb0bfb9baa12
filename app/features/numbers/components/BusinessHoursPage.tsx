import { useMemo } from "react";
import { useFlag } from "../../../lib/flags";
import { unsetBusinessHours, useBusinessHours, useSpecialDates, useTimezones, useUpdateBusinessHours } from "../../../lib/numbers";
import { ActionButton } from "../../../ui/foundations/buttons";
import { toastResult } from "../../../ui/foundations/toastStore";
import { usePendingValue } from "../../../ui/foundations/usePendingValue";
import { cn } from "../../../ui/foundations/cn";
import { SpecialDatesEditor, TimezonePicker, WeeklyHoursEditor } from "../../../ui/schedule";
import { weekToService } from "../../../lib/schedule";
import { useWeekDraft } from "../hooks/useWeekDraft";
import { SettingRow } from "../../../ui/settings";
import { callActionFor, callActionOptions } from "../options";
import { SavingSelect, SavingSwitch } from "./controls";
import { SettingPageFrame } from "./SettingPageFrame";

export const HOURS_FAILED = "Couldn't load business hours";

export function BusinessHoursPage({ numberId }: { numberId: string }) {
  const { hours: stored, notSet, error, retry } = useBusinessHours(numberId);
  const { zones } = useTimezones();
  // A number the service holds no hours for starts from an empty week; the
  // first change creates its record.
  const unset = useMemo(() => (notSet ? unsetBusinessHours(zones) : null), [notSet, zones]);
  const hours = stored ?? unset;
  const { updateBusinessHours } = useUpdateBusinessHours(numberId, unset);
  const { dates, save } = useSpecialDates(numberId, unset);
  const specialDatesOn = useFlag("enable_special_dates");
  const receptionistOn = useFlag("enable_ai_receptionist");
  const week = useWeekDraft(hours?.days, (w) => toastResult(updateBusinessHours({ days: weekToService(w) }), "Business hours updated"));
  const [timezoneId, changeTimezone] = usePendingValue(hours?.timezone.id ?? null);

  const frame = (body: React.ReactNode) => (
    <SettingPageFrame title="Business Hours" description="This schedule indicates when your business is available to receive calls and messages.">
      {body}
    </SettingPageFrame>
  );
  if (!hours && error) {
    return frame(
      <div role="alert" className="flex items-center justify-between gap-3 rounded-md border border-line p-3" data-hours-page="failed">
        <span className="text-[13px] text-danger">{HOURS_FAILED}</span>
        <ActionButton variant="secondary" onClick={retry}>
          Try again
        </ActionButton>
      </div>,
    );
  }
  if (!hours) return frame(<p className="text-[13px] text-fg-muted">Loading…</p>);

  const zone = zones.find((z) => z.id === timezoneId);
  const zoneLabel = zone ? zone.name : timezoneId === hours.timezone.id ? hours.timezone.name || hours.timezone.utc_offset || "Timezone" : "Timezone";
  const action = hours.outOfHoursAction;

  return frame(
    <>
      <SettingRow
        title="Enable business hours"
        control={<SavingSwitch stored={hours.enabled} label="Enable business hours" write={(enabled) => updateBusinessHours({ enabled })} toasts={["Business hours enabled", "Business hours disabled"]} />}
      />
      <div className={cn("flex flex-col gap-6", !hours.enabled && "pointer-events-none opacity-50")} inert={hours.enabled ? undefined : true} data-hours-body="">
        <WeeklyHoursEditor hours={week.shown} onChange={week.change} />
        <div className="flex flex-col divide-y divide-line">
          <SettingRow
            title="Timezone"
            info="The timezone the hours above are measured in."
            control={
              <TimezonePicker
                value={timezoneId}
                triggerLabel={zoneLabel}
                zones={zones}
                onChange={(z) => {
                  if (z.id === hours.timezone.id && timezoneId === hours.timezone.id) return;
                  void changeTimezone(z.id, () => toastResult(updateBusinessHours({ timezone_id: z.id }), "Timezone updated"));
                }}
              />
            }
          />
          <SettingRow
            title="After hours"
            info="What happens to calls that arrive outside the hours set above."
            control={
              <SavingSelect
                stored={action.type}
                options={callActionOptions(receptionistOn || action.type === "ai_receptionist")}
                label="After hours"
                write={(type) => updateBusinessHours((stored) => ({ out_of_hours_action: callActionFor(type, stored.outOfHoursAction.voicemail_id ?? null) }))}
                toast="After-hours action updated"
              />
            }
          />
        </div>
        {specialDatesOn && <SpecialDatesEditor dates={dates} onSave={save} />}
      </div>
    </>,
  );
}
