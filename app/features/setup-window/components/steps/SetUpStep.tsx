// "Set it up": the line's name, who it rings, its hours and what happens to
// calls no one takes. Each row saves on its own.
import { useEffect, useMemo, useState } from "react";
import { useFlag } from "../../../../lib/flags";
import { callActionFor, callActionOptions, ringTargetDisplay, useBusinessHours, useNumberDetail, useNumberUpdates, useTeamDirectory, useUpdateBusinessHours } from "../../../../lib/numbers";
import { ActionButton } from "../../../../ui/foundations/buttons";
import { TextInput } from "../../../../ui/foundations/fields";
import { Select } from "../../../../ui/foundations/Select";
import { error as toastError, success as toastSuccess } from "../../../../ui/foundations/toastStore";
import { weekFromService, weekToService } from "../../../../lib/schedule/weeklyHours";
import { PRESET_LABEL, presetChoices, presetOf, presetWeek, type PresetId } from "../../model/presets";

function Row({ label, children }: { label: string; children: React.ReactNode }) {
  return (
    <div data-setup-row={label} className="flex items-center gap-4 border-b border-line py-3 last:border-b-0">
      <span className="w-40 shrink-0 text-[13.5px] font-medium">{label}</span>
      <div className="flex min-w-0 flex-1 items-center justify-end gap-2">{children}</div>
    </div>
  );
}

function Skeleton() {
  return (
    <div aria-busy className="flex flex-col gap-3 pt-2">
      {[0, 1, 2, 3].map((i) => (
        <span key={i} className="h-8 animate-pulse rounded-md bg-sunken" />
      ))}
    </div>
  );
}

export function SetUpRows({ numberId, onRingTargets }: { numberId: string; onRingTargets: () => void }) {
  const { detail } = useNumberDetail(numberId);
  const { hours } = useBusinessHours(numberId);
  const { updatePhoneNumber } = useNumberUpdates(numberId, { guard: false });
  const { updateBusinessHours } = useUpdateBusinessHours(numberId);
  const directory = useTeamDirectory();
  const receptionist = useFlag("enable_ai_receptionist");
  const [name, setName] = useState(detail?.name ?? "");
  const [savedName, setSavedName] = useState(detail?.name ?? "");
  // The stored name arrives after the first render and after each save.
  useEffect(() => {
    if (detail) {
      setName(detail.name);
      setSavedName(detail.name);
    }
  }, [detail?.name]);

  const preset = useMemo<PresetId>(() => (hours ? presetOf(hours.enabled, weekFromService(hours.days)) : "always"), [hours]);
  if (!detail || !hours) return <Skeleton />;

  const saveName = async () => {
    const text = name.trim();
    if (text === "" || text === savedName) {
      setName(savedName);
      return;
    }
    const result = await updatePhoneNumber({ name: text });
    if (result.success) {
      setSavedName(text);
      setName(text);
      toastSuccess("Name updated");
    } else {
      setName(savedName);
      toastError(result.error);
    }
  };

  const choosePreset = async (next: PresetId) => {
    if (next === preset || next === "custom") return;
    const change = next === "always" ? { enabled: false } : { enabled: true, days: weekToService(presetWeek(next)) };
    const result = await updateBusinessHours(change);
    if (result.success) toastSuccess("Business hours updated");
    else toastError(result.error);
  };

  const chooseNoAnswer = async (type: string) => {
    if (type === detail.noAnswerAction) return;
    const result = await updatePhoneNumber({ no_answer_action: callActionFor(type, detail.noAnswerVoicemailId) });
    if (result.success) toastSuccess("No-answer action updated");
    else toastError(result.error);
  };

  const outOfHours = hours.outOfHoursAction?.type ?? "voicemail";
  const chooseOutOfHours = async (type: string) => {
    if (type === outOfHours) return;
    const result = await updateBusinessHours({ out_of_hours_action: callActionFor(type, hours.outOfHoursAction?.voicemail_id ?? null) });
    if (result.success) toastSuccess("Out-of-hours action updated");
    else toastError(result.error);
  };

  const actions = callActionOptions(receptionist);
  const targets = detail.ringTargets.map((t) => ringTargetDisplay(t, directory).title);
  return (
    <div>
      <Row label="Line name">
        <TextInput
          aria-label="Line name"
          value={name}
          placeholder="Main line"
          onChange={(e) => setName(e.target.value)}
          onBlur={() => void saveName()}
          onKeyDown={(e) => e.key === "Enter" && (e.currentTarget as HTMLInputElement).blur()}
          className="w-64"
        />
      </Row>
      <Row label="Ring targets">
        <span className="min-w-0 truncate text-[13px] text-fg-muted">{targets.length > 0 ? targets.join(", ") : "No one yet"}</span>
        <ActionButton variant="secondary" onClick={onRingTargets}>
          Change
        </ActionButton>
      </Row>
      <Row label="Business hours">
        <Select ariaLabel="Business hours" value={preset} options={presetChoices(preset).map((key) => ({ key, label: PRESET_LABEL[key] }))} onSelect={(key) => void choosePreset(key)} z={90} />
      </Row>
      <Row label="When no one answers">
        <Select ariaLabel="When no one answers" value={detail.noAnswerAction} options={actions} onSelect={(key) => void chooseNoAnswer(key)} z={90} />
      </Row>
      {preset !== "always" && (
        <Row label="Out of hours">
          <Select ariaLabel="Out of hours" value={outOfHours} options={actions} onSelect={(key) => void chooseOutOfHours(key)} z={90} />
        </Row>
      )}
    </div>
  );
}
