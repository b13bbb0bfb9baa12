// The audio section of a step that plays something: spoken text, an
// uploaded file, or a sound from the library. Whatever is chosen ends up as
// a team sound whose id the step keeps.
import { useRef, useState } from "react";
import { generateTtsSound } from "../../lib/api";
import { useFlag } from "../../lib/flags";
import { syncSoundFromAPI } from "../../lib/db/tables/teamMedia";
import {
  CLIP_ACCEPT,
  PLAY_DELAYS,
  PLAY_SOURCES,
  checkClip,
  clipDataUrl,
  hasSound,
  playSourceOf,
  soundFields,
  stepVoiceId,
  ttsRequest,
  usePreviewPlayer,
  useReceptionistVoices,
  useSoundMutations,
  useSounds,
  withSource,
  NO_SOUND,
  type PlaySource,
  type StepAudio,
} from "../../lib/sounds";
import { CompactClipRow } from "../audio";
import { ActionButton, PlainButton } from "../foundations/buttons";
import { cn } from "../foundations/cn";
import { useFileDrop } from "../foundations/useFileDrop";
import { TextArea } from "../foundations/fields";
import { Select } from "../foundations/Select";
import * as toasts from "../foundations/toastStore";
import { Icon } from "../icons/Icon";
import { Switch } from "../inputs/Switch";
import { IconAction, PreviewButton } from "./parts";
import { SoundPicker } from "./SoundPicker";
import { SpeedMenu, VoicePicker } from "./VoicePicker";

export const GENERATE_FAILED = "Couldn't generate the audio. Please try again.";
export const UPLOAD_FAILED = "Couldn't upload that clip. Use a WAV or MP3 under 20 MB.";
export const CLIP_UPDATE_FAILED = "Couldn't update the clip.";

interface PlaySourceEditorProps {
  step: StepAudio;
  onChange: (patch: Partial<StepAudio>) => void;
  numberId: string | null;
  hasDelay?: boolean;
  z?: number;
}

function Row({ title, children, block }: { title: string; children: React.ReactNode; block?: boolean }) {
  return (
    <div className={cn("flex gap-3 py-2.5", block ? "flex-col" : "items-center justify-between")}>
      <span className="text-[13px] leading-[18px] font-medium text-fg">{title}</span>
      <div className={cn("min-w-0", block ? "w-full" : "flex justify-end")}>{children}</div>
    </div>
  );
}

export function PlaySourceEditor({ step, onChange, numberId, hasDelay = false, z }: PlaySourceEditorProps) {
  const source = playSourceOf(step);
  return (
    <div className="flex flex-col divide-y divide-line" data-play-source={source}>
      <Row title="Source">
        <Select<PlaySource> value={source} options={PLAY_SOURCES} onSelect={(next) => next !== source && onChange(withSource(next))} ariaLabel="Source" z={z} />
      </Row>
      {hasDelay && (
        <Row title="Wait before playing">
          <Select value={String(step.delayMs ?? 0)} options={PLAY_DELAYS} onSelect={(key) => onChange({ delayMs: Number(key) })} ariaLabel="Wait before playing" z={z} />
        </Row>
      )}
      {source === "tts" && <SpeechRows step={step} onChange={onChange} numberId={numberId} z={z} />}
      {source === "upload" && <UploadRows step={step} onChange={onChange} />}
      {source === "sound_store" && <StoreRows step={step} onChange={onChange} z={z} />}
    </div>
  );
}

function SpeechRows({ step, onChange, numberId, z }: Omit<PlaySourceEditorProps, "hasDelay">) {
  const { voices } = useReceptionistVoices(numberId);
  const speedOn = useFlag("enable_speech_speed");
  const player = usePreviewPlayer();
  const [generating, setGenerating] = useState(false);
  const voiceId = stepVoiceId(step, voices);
  const request = ttsRequest(step, voiceId, speedOn);
  const generate = async () => {
    if (!request || generating) return;
    setGenerating(true);
    try {
      const reply = await generateTtsSound<Record<string, unknown>>(request);
      const sound = reply?.success ? reply.data : null;
      if (!sound || typeof sound.id !== "string") throw new Error(GENERATE_FAILED);
      await syncSoundFromAPI(sound as { id: string }).catch(() => undefined);
      onChange({ ...soundFields(sound), voiceId: step.voiceId ?? voiceId });
    } catch {
      toasts.error(GENERATE_FAILED);
    } finally {
      setGenerating(false);
    }
  };
  return (
    <>
      <Row title="Voice">
        <VoicePicker voices={voices} value={voiceId} onSelect={(id) => onChange({ voiceId: id })} player={player} z={z} />
      </Row>
      {speedOn && (
        <Row title="Speed">
          <SpeedMenu value={step.speed ?? "normal"} onSelect={(speed) => onChange({ speed })} z={z} />
        </Row>
      )}
      <Row title="Message" block>
        <div className="flex flex-col gap-2">
          <TextArea aria-label="Message" rows={4} value={step.message ?? ""} placeholder="What the caller hears…" onChange={(e) => onChange({ message: e.target.value })} />
          {hasSound(step) && <CompactClipRow url={step.soundUrl} duration={step.soundDuration} className="rounded-md bg-sunken px-2 py-1.5 text-fg-muted" />}
          <div className="flex justify-end">
            <ActionButton variant="secondary" disabled={generating || request === null} onClick={() => void generate()}>
              <Icon name="sparkle" size={14} />
              {generating ? "Generating…" : hasSound(step) ? "Regenerate" : "Generate"}
            </ActionButton>
          </div>
        </div>
      </Row>
    </>
  );
}

function UploadRows({ step, onChange }: Pick<PlaySourceEditorProps, "step" | "onChange">) {
  const { createSound, updateSound, isCreating } = useSoundMutations();
  const player = usePreviewPlayer();
  const input = useRef<HTMLInputElement>(null);
  const [saveShown, setSaveShown] = useState<boolean | null>(null);
  const saveToStore = saveShown ?? step.saveToStore ?? false;

  const upload = async (file: File) => {
    const check = checkClip(file, "step");
    if (!check.ok) {
      toasts.error(check.error);
      return;
    }
    const result = await createSound({ name: file.name, audioData: await clipDataUrl(file, check.type), saved: step.saveToStore ?? false });
    if (!result.success || !result.sound) {
      toasts.error(UPLOAD_FAILED);
      return;
    }
    onChange(soundFields(result.sound));
  };

  const switchStore = async (next: boolean) => {
    const before = step.saveToStore ?? false;
    setSaveShown(next);
    onChange({ saveToStore: next });
    const result = step.soundId ? await updateSound(step.soundId, { name: step.soundName ?? "Clip", saved: next }) : { success: true };
    setSaveShown(null);
    if (!result.success) {
      toasts.error(CLIP_UPDATE_FAILED);
      onChange({ saveToStore: before });
    }
  };

  const { over, dropProps } = useFileDrop((file) => void upload(file));

  return (
    <div className="flex flex-col gap-2 py-2.5">
      {hasSound(step) ? (
        <>
          <div className="flex items-center gap-3 rounded-lg border border-line bg-sunken px-3 py-2.5" data-upload-card="">
            <span className="flex size-8 shrink-0 items-center justify-center rounded-md bg-surface text-fg-muted">
              <Icon name="music" size={16} />
            </span>
            <span className="min-w-0 flex-1 truncate text-[13px]">{step.soundName || "Clip"}</span>
            <PreviewButton playing={player.playingId === step.soundId} onToggle={() => player.play(step.soundId!, step.soundUrl)} labels={["Play", "Pause"]} />
            <IconAction
              label="Remove file"
              onClick={() => {
                player.stop();
                onChange(NO_SOUND);
              }}
            >
              <Icon name="close" size={15} />
            </IconAction>
          </div>
          <div className="flex items-center justify-between gap-3 pt-1">
            <span className="flex flex-col">
              <span className="text-[13px] font-medium">Save to Sound Store</span>
              <span className="text-[12px] text-fg-muted">Reuse this clip in other flows</span>
            </span>
            <Switch checked={saveToStore} label="Save to Sound Store" onChange={(next) => void switchStore(next)} />
          </div>
        </>
      ) : (
        <PlainButton
          onClick={() => input.current?.click()}
          disabled={isCreating}
          {...dropProps}
          data-upload-box=""
          className={cn("flex h-[120px] w-full flex-col items-center justify-center gap-1.5 rounded-lg border border-dashed border-line-strong hover:bg-hover", over && "border-accent bg-accent-soft")}
        >
          <Icon name="upload" size={20} className="text-fg-muted" />
          <span className="text-[13px] font-medium">{isCreating ? "Uploading…" : "Click to upload or drag & drop"}</span>
          <span className="text-[12px] text-fg-muted">MP3 or WAV · up to 20 MB</span>
        </PlainButton>
      )}
      <input
        ref={input}
        type="file"
        hidden
        accept={CLIP_ACCEPT.step}
        data-testid="step-file-input"
        onChange={(e) => {
          const file = e.target.files?.[0];
          e.target.value = "";
          if (file) void upload(file);
        }}
      />
    </div>
  );
}

function StoreRows({ step, onChange, z }: Pick<PlaySourceEditorProps, "step" | "onChange" | "z">) {
  const { sounds } = useSounds();
  return (
    <Row title="Sound">
      <SoundPicker
        sounds={sounds}
        value={step.soundId ?? null}
        z={z}
        align="end"
        onSelect={(id) => {
          const sound = id ? sounds.find((s) => s.id === id) : null;
          onChange(sound ? soundFields({ id: sound.id, name: sound.name, url: sound.url, duration: sound.duration }) : NO_SOUND);
        }}
        trigger={() => (
          <button type="button" aria-label="Sound" className="inline-flex h-8 max-w-[220px] items-center gap-1.5 rounded-md border border-line-strong bg-surface px-2.5 text-[13px] text-fg hover:bg-hover">
            <span className="min-w-0 truncate">{step.soundName || "Select sound"}</span>
            <Icon name="chevronDown" size={14} className="shrink-0 text-fg-muted" />
          </button>
        )}
      />
    </Row>
  );
}
