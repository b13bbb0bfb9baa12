// The voice and speaking-speed rows, and "Create voice".
import { useState } from "react";
import { useFlag } from "../../../lib/flags";
import { clipBase64, usePreviewPlayer } from "../../../lib/sounds";
import type { DialogLevel } from "../../../ui/foundations/levels";
import { ClipDialog, type ClipTexts } from "../../../ui/sounds/ClipDialog";
import { SpeedMenu, VoicePicker } from "../../../ui/sounds/VoicePicker";
import { SettingRow } from "../../settings";
import { useCustomVoices } from "../hooks/useCustomVoices";
import type { ReceptionistEditor } from "../hooks/useReceptionistEditor";

export const CREATE_VOICE_TEXTS: ClipTexts = {
  title: "Create voice",
  nameLabel: "Voice name",
  namePlaceholder: "e.g. Front desk — warm",
  saveLabel: "Save voice",
  uploadHint: "We'll clone this into your voice on first use.",
};

export function VoiceSection({ editor, clipLevel }: { editor: ReceptionistEditor; clipLevel: DialogLevel }) {
  const { form, data, change } = editor;
  const player = usePreviewPlayer();
  const voices = useCustomVoices();
  const [creating, setCreating] = useState(false);
  const speedFlag = useFlag("enable_speech_speed");
  if (!form) return null;
  return (
    <>
      <SettingRow
        title="Voice"
        description="The voice your AI speaks in."
        control={
          <VoicePicker
            voices={data.voices}
            value={form.voiceId}
            onSelect={(voiceId) => change({ voiceId })}
            player={player}
            custom={
              data.customVoiceSupported
                ? {
                    onAdd: () => setCreating(true),
                    rename: (id, name) => voices.rename(id, data.voices.find((v) => v.id === id)?.name ?? "", name),
                    remove: (id) => voices.remove(id),
                    renaming: voices.busy.rename,
                    deleting: voices.busy.delete,
                    sampleUrl: (id) => voices.sampleUrl(id),
                  }
                : undefined
            }
          />
        }
      />
      {speedFlag && data.speakingSpeedSupported && (
        <SettingRow title="Speaking speed" description="How quickly your AI talks on calls." control={<SpeedMenu value={form.speakingSpeed} onSelect={(speakingSpeed) => change({ speakingSpeed })} />} />
      )}
      <ClipDialog
        open={creating}
        onOpenChange={setCreating}
        texts={CREATE_VOICE_TEXTS}
        level={clipLevel}
        onSave={async (clip) => {
          const id = await voices.create(clip.name, await clipBase64(clip.file), clip.file.name);
          if (id) change({ voiceId: id });
          return id !== null;
        }}
      />
    </>
  );
}
