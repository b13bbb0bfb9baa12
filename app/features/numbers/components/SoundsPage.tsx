import { useNumberDetail, useNumberUpdates } from "../../../lib/numbers";
import { usePreviewPlayer, useSounds } from "../../../lib/sounds";
import * as toasts from "../../../ui/foundations/toastStore";
import { usePendingValue } from "../../../ui/foundations/usePendingValue";
import { SoundField } from "../../../ui/sounds";
import type { TeamSound } from "../../../lib/sounds";
import { SettingRow } from "../../../ui/settings";
import { SettingPageFrame } from "./SettingPageFrame";
import { SettingsLoading } from "./SettingsLoading";

export function SoundsPage({ numberId }: { numberId: string }) {
  const { detail } = useNumberDetail(numberId);
  const updates = useNumberUpdates(numberId, { guard: false });
  const { sounds } = useSounds();
  const player = usePreviewPlayer();
  if (!detail) return <SettingsLoading />;
  return (
    <SettingPageFrame title="Sounds" description="Customize your sound settings here to manage how your phone system handles incoming calls and notifications.">
      <div className="flex flex-col divide-y divide-line">
        <SettingRow
          title="Music while ringing"
          control={<SavingSoundField stored={detail.ringbackSoundId} sounds={sounds} player={player} labels={{ add: "Add music", options: "Music options" }} write={(id) => updates.updatePhoneNumber({ ringback_sound_id: id })} />}
        />
        <SettingRow
          title="Hold music"
          control={<SavingSoundField stored={detail.holdMusicId} sounds={sounds} player={player} labels={{ add: "Add hold music", options: "Hold music options" }} write={(id) => updates.updatePhoneNumber({ hold_music_id: id })} />}
        />
      </div>
    </SettingPageFrame>
  );
}

/** A sound field that saves its choice; the choice shows until its write settles, and a failure puts the stored one back. */
export function SavingSoundField({
  stored,
  sounds,
  player,
  labels,
  write,
}: {
  stored: string | null;
  sounds: readonly TeamSound[];
  player: ReturnType<typeof usePreviewPlayer>;
  labels: { add: string; options: string };
  write: (id: string | null) => Promise<{ success: boolean; error?: string | null }>;
}) {
  const [shown, change] = usePendingValue<string | null>(stored);
  return (
    <SoundField
      value={shown}
      sounds={sounds}
      player={player}
      labels={labels}
      onSelect={(id) => {
        if (id === stored) return;
        void change(id, async () => {
          const result = await write(id);
          if (!result.success) toasts.error(result.error || "Failed to update phone number");
        });
      }}
    />
  );
}
