// Create or edit a voicemail greeting: its name, greeting sound and maximum recording.
import { useEffect, useRef, useState } from "react";
import { recordingChoices, useGreetingMutations, usePreviewPlayer, type Greeting, type TeamSound } from "../../lib/sounds";
import { ActionButton } from "../foundations/buttons";
import { DialogShell } from "../foundations/DialogShell";
import { Field, TextInput } from "../foundations/fields";
import type { DialogLevel } from "../foundations/levels";
import { Select } from "../foundations/Select";
import * as toasts from "../foundations/toastStore";
import { PreviewButton } from "./parts";
import { SoundPicker } from "./SoundPicker";

interface VoicemailConfigDialogProps {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  config: Greeting | null;
  sounds: readonly TeamSound[];
  onSaved?: (id: string) => void;
  level?: DialogLevel;
}

export function VoicemailConfigDialog({ open, onOpenChange, config, sounds, onSaved, level = "nested" }: VoicemailConfigDialogProps) {
  const [name, setName] = useState("");
  const [soundId, setSoundId] = useState<string | null>(null);
  const [max, setMax] = useState<number | null>(null);
  const [saving, setSaving] = useState(false);
  const nameRef = useRef<HTMLInputElement>(null);
  const player = usePreviewPlayer();
  const { create, update } = useGreetingMutations();

  useEffect(() => {
    if (!open) return;
    setName(config?.name ?? "");
    setSoundId(config?.greetingSoundId ?? null);
    setMax(config?.maxRecordingSeconds ?? null);
    requestAnimationFrame(() => nameRef.current?.focus());
  }, [open, config?.id]);

  const choices = recordingChoices(config?.maxRecordingSeconds ?? null);
  const current = choices.find((c) => c.seconds === max) ?? choices[0]!;
  const sound = soundId ? (sounds.find((s) => s.id === soundId) ?? null) : null;
  const canSave = name.trim() !== "" && !saving;

  const close = () => {
    player.stop();
    onOpenChange(false);
  };

  const save = async () => {
    if (!canSave) return;
    setSaving(true);
    const body = { name: name.trim(), greeting_sound_id: soundId, max_recording_seconds: max };
    const result = config ? await update(config.id, body) : await create(body);
    setSaving(false);
    if (!result.success) {
      toasts.error(result.error);
      return;
    }
    toasts.success(config ? "Voicemail updated" : "Voicemail created");
    close();
    const id = result.id ?? config?.id;
    if (id) onSaved?.(id);
  };

  return (
    <DialogShell
      open={open}
      onOpenChange={(next) => (next ? onOpenChange(true) : close())}
      title={config ? "Edit voicemail" : "New voicemail"}
      width={360}
      level={level}
      footer={
        <>
          <ActionButton variant="secondary" onClick={close}>
            Cancel
          </ActionButton>
          <ActionButton disabled={!canSave} onClick={() => void save()}>
            {config ? "Save changes" : "Create voicemail"}
          </ActionButton>
        </>
      }
    >
      <Field label="Voicemail name">
        {(id) => (
          <TextInput
            id={id}
            ref={nameRef}
            value={name}
            placeholder="Welcome voicemail"
            onChange={(e) => setName(e.target.value)}
            onKeyDown={(e) => {
              if (e.key === "Enter") void save();
            }}
          />
        )}
      </Field>
      <Field label="Greeting sound" hint="Record a new greeting or upload an audio file.">
        <div className="flex items-center gap-2 rounded-lg border border-line px-2 py-1.5" data-greeting-sound="">
          <span className={sound?.url ? undefined : "pointer-events-none opacity-40"}>
            <PreviewButton playing={!!sound && player.playingId === sound.id} onToggle={() => sound && player.play(sound.id, sound.url)} size={26} />
          </span>
          <span className="min-w-0 flex-1 truncate text-[13px]">{sound?.name ?? "No greeting"}</span>
          <SoundPicker
            sounds={sounds}
            value={soundId}
            onSelect={setSoundId}
            player={player}
            align="end"
            dialogLevel="nestedTop"
            trigger={() => (
              <ActionButton variant="secondary" className="h-7">
                Change
              </ActionButton>
            )}
          />
        </div>
      </Field>
      <Field label="Max recording">
        <Select value={current.key} options={choices} onSelect={(key) => setMax(choices.find((c) => c.key === key)?.seconds ?? null)} align="start" ariaLabel="Max recording" className="w-full justify-between" />
      </Field>
    </DialogShell>
  );
}
