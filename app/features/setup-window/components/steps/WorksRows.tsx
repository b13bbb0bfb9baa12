// "It works": the answered test and what the line now does.
import { own } from "../../../../lib/lookup";
import { PRESET_LABEL, type PresetId } from "../../model/presets";
import { CheckLine } from "../StepFrame";

const ACTION_TEXT: Record<string, string> = { voicemail: "Voicemail", end_call: "End call", ai_receptionist: "AI receptionist" };

export function ringsSummary(preset: PresetId, outOfHours: string): string {
  if (preset === "always") return "Rings you · any time";
  return `Rings you · ${PRESET_LABEL[preset]}, ${(own(ACTION_TEXT, outOfHours) ?? outOfHours).toLowerCase()} otherwise`;
}

export function WorksRows({ duration, name, display, preset, outOfHours, onChange }: { duration: string; name: string; display: string; preset: PresetId; outOfHours: string; onChange: () => void }) {
  return (
    <div className="flex flex-col gap-3">
      <CheckLine done title="Test call answered" detail={duration} />
      <div data-line-summary="" className="rounded-xl border border-line bg-surface p-4">
        <div className="text-[11px] font-semibold tracking-wide text-fg-subtle uppercase">{name.trim() !== "" ? name.toUpperCase() : "Your line"}</div>
        <div className="mt-1 text-[14px] font-medium">{`Number · ${display}`}</div>
        <div className="mt-1 text-[13px] text-fg-muted">{ringsSummary(preset, outOfHours)}</div>
        <button type="button" onClick={onChange} className="mt-2 text-[13px] font-medium text-accent hover:underline">
          Change in Settings
        </button>
      </div>
    </div>
  );
}
