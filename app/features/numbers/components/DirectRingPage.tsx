import { useFlag } from "../../../lib/flags";
import { ringTargetDisplay, useNumberDetail, useNumberUpdates, useTeamDirectory } from "../../../lib/numbers";
import { useSettingsPlace } from "../../../lib/settings";
import { usePreviewPlayer, useSounds } from "../../../lib/sounds";
import { SettingRow } from "../../../ui/settings";
import { callActionFor, callActionOptions, STRATEGY_OPTIONS } from "../options";
import { AvatarStack } from "./AvatarStack";
import { SavingSelect } from "./controls";
import { SettingPageFrame } from "./SettingPageFrame";
import { SettingsLoading } from "./SettingsLoading";
import { SavingSoundField } from "./SoundsPage";

export function DirectRingPage({ numberId }: { numberId: string }) {
  const { detail } = useNumberDetail(numberId);
  const updates = useNumberUpdates(numberId, { guard: false });
  const { navigate } = useSettingsPlace();
  const directory = useTeamDirectory();
  const receptionistOn = useFlag("enable_ai_receptionist");
  const { sounds } = useSounds();
  const player = usePreviewPlayer();
  if (!detail) return <SettingsLoading />;
  const faces = detail.ringTargets.map((t) => {
    const shown = ringTargetDisplay(t, directory);
    return shown.picture.kind === "avatar"
      ? { key: `${t.kind}:${shown.title}`, name: shown.picture.name ?? shown.title, email: shown.picture.email, photoUrl: shown.picture.photoUrl }
      : { key: `${t.kind}:${shown.title}`, icon: shown.picture.icon };
  });
  return (
    <SettingPageFrame title="Direct ring" description="Configure how direct calls ring your team: the announcement, ring order, targets, and what happens when no one answers.">
      <div className="flex flex-col divide-y divide-line">
        <SettingRow
          title="Announcement"
          info="Audio played to the caller before they're connected."
          control={
            <SavingSoundField
              stored={detail.announcementSoundId}
              sounds={sounds}
              player={player}
              labels={{ add: "Add announcement", options: "Announcement options" }}
              write={(id) => updates.updatePhoneNumber({ intro_sound_id: id })}
            />
          }
        />
        <SettingRow
          title="Ring strategy"
          info="The order ring targets are called in: one after another, in a random order, or all at once."
          control={
            <SavingSelect stored={detail.ringStrategy} options={STRATEGY_OPTIONS} label="Ring strategy" write={(ring_strategy) => updates.updatePhoneNumber({ ring_strategy })} toast="Ring strategy updated" />
          }
        />
        <SettingRow
          title="Ring targets"
          info="The people and devices that ring when a call comes in to this number."
          control={
            <AvatarStack faces={faces} max={8} label={faces.length === 0 ? "Add ring targets" : "Manage ring targets"} onClick={() => navigate.openDialog({ kind: "ring-targets", numberId })} />
          }
        />
        <SettingRow
          title="When no one answers"
          info="What happens to a call once every ring target has been tried."
          control={
            <SavingSelect
              stored={detail.noAnswerAction}
              options={callActionOptions(receptionistOn || detail.noAnswerAction === "ai_receptionist")}
              label="When no one answers"
              write={(type) => updates.updatePhoneNumber({ no_answer_action: callActionFor(type, detail.noAnswerVoicemailId) })}
              toast="No-answer action updated"
            />
          }
        />
      </div>
    </SettingPageFrame>
  );
}
