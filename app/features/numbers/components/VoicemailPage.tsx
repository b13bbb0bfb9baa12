import type { ReactNode } from "react";
import { useBusinessHours, useNumberDetail, useNumberUpdates, useUpdateBusinessHours } from "../../../lib/numbers";
import { chosenGreetingId, useGreetings, useSounds } from "../../../lib/sounds";
import { toastResult } from "../../../ui/foundations/toastStore";
import { usePendingValue } from "../../../ui/foundations/usePendingValue";
import { Switch } from "../../../ui/inputs/Switch";
import { VoicemailConfigPicker } from "../../../ui/sounds";
import { SettingPageFrame } from "./SettingPageFrame";
import { SettingsLoading } from "./SettingsLoading";

const RECEPTIONIST_NOTE = "The AI receptionist currently answers these calls; turning this on replaces it.";

type Action = { type: string; voicemail_id?: string | null };

export function VoicemailPage({ numberId }: { numberId: string }) {
  const { detail } = useNumberDetail(numberId);
  const updates = useNumberUpdates(numberId, { guard: false });
  const { hours } = useBusinessHours(numberId);
  const { updateBusinessHours } = useUpdateBusinessHours(numberId);
  const { greetings } = useGreetings();
  const { sounds } = useSounds();
  if (!detail) return <SettingsLoading />;
  const noAnswer: Action = { type: detail.noAnswerAction, voicemail_id: detail.noAnswerVoicemailId };
  const afterHours: Action | null = hours ? hours.outOfHoursAction : null;
  const picker = { configs: greetings, sounds };
  return (
    <SettingPageFrame title="Voicemail" description="The saved voicemail callers reach when a call goes unanswered or comes in after hours.">
      <p className="text-[12px] leading-[16px] font-semibold tracking-wide text-fg-muted uppercase">When triggered</p>
      <VoicemailBlock
        title="When no one answers"
        stored={noAnswer}
        note={noAnswer.type === "ai_receptionist" ? RECEPTIONIST_NOTE : null}
        write={(action) => updates.updatePhoneNumber({ no_answer_action: action })}
        {...picker}
      />
      <VoicemailBlock
        title="Outside business hours"
        stored={afterHours}
        note={afterHours?.type === "ai_receptionist" ? RECEPTIONIST_NOTE : hours && !hours.enabled ? "Business hours are off, so this never triggers." : null}
        write={(action) => updateBusinessHours({ out_of_hours_action: action })}
        {...picker}
      />
    </SettingPageFrame>
  );
}

function VoicemailBlock({
  title,
  stored,
  note,
  write,
  configs,
  sounds,
}: {
  title: string;
  /** Null until loaded: the block is disabled. */
  stored: Action | null;
  note: ReactNode;
  write: (action: Action) => Promise<{ success: boolean; error?: string | null }>;
  configs: Parameters<typeof VoicemailConfigPicker>[0]["configs"];
  sounds: Parameters<typeof VoicemailConfigPicker>[0]["sounds"];
}) {
  const storedOn = stored?.type === "voicemail";
  const storedId = chosenGreetingId(stored?.voicemail_id, configs);
  const [on, changeOn] = usePendingValue(storedOn);
  const [picked, changePicked] = usePendingValue<string | null>(storedId);
  const loaded = stored !== null;
  return (
    <div className="flex flex-col gap-2 rounded-lg border border-line p-3" data-voicemail-block={title}>
      <div className="flex items-center justify-between gap-3">
        <span className="flex flex-col">
          <span className="text-[13px] leading-[18px] font-medium">{title}</span>
          {note && <span className="text-[12px] leading-[16px] text-fg-muted">{note}</span>}
        </span>
        <Switch
          checked={on}
          label={title}
          disabled={!loaded}
          onChange={(next) =>
            void changeOn(next, () => toastResult(write(next ? { type: "voicemail", voicemail_id: storedId } : { type: "end_call" }), next ? "Voicemail enabled" : "Voicemail disabled"))
          }
        />
      </div>
      <div className={on ? undefined : "pointer-events-none opacity-50"} inert={on ? undefined : true}>
        <VoicemailConfigPicker
          value={picked}
          configs={configs}
          sounds={sounds}
          disabled={!loaded}
          onSelect={(id) => {
            if (id === storedId && storedOn) return;
            void changePicked(id, () => toastResult(write({ type: "voicemail", voicemail_id: id }), "Voicemail updated"));
          }}
        />
      </div>
    </div>
  );
}
