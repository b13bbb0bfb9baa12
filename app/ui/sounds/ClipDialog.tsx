// Record in the browser or upload a file, and name the clip.
import { useEffect, useRef, useState } from "react";
import { CLIP_ACCEPT, checkClip, usePreviewPlayer, type OpenCapture, type RecordedClip } from "../../lib/sounds";
import { ActionButton } from "../foundations/buttons";
import { DialogShell } from "../foundations/DialogShell";
import { Field, TextInput } from "../foundations/fields";
import type { DialogLevel } from "../foundations/levels";
import { SegmentedControl } from "../foundations/SegmentedControl";
import * as toasts from "../foundations/toastStore";
import { RecorderPanel } from "./RecorderPanel";
import { UploadBox } from "./UploadBox";
import { useClipRecorder } from "./useClipRecorder";

export interface ClipTexts {
  title: string;
  nameLabel: string;
  namePlaceholder: string;
  saveLabel: string;
  uploadHint: string;
}

export const ADD_SOUND_TEXTS: ClipTexts = {
  title: "Add sound",
  nameLabel: "Sound name",
  namePlaceholder: "e.g. Main greeting",
  saveLabel: "Save sound",
  uploadHint: "Plays as a greeting or hold music on your numbers.",
};

export interface ClipToSave {
  file: File;
  name: string;
  seconds: number | null;
}

interface ClipDialogProps {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  texts: ClipTexts;
  onSave: (clip: ClipToSave) => Promise<boolean>;
  level?: DialogLevel;
  /** The microphone; the browser's default one unless a test gives its own. */
  openCapture?: OpenCapture;
}

type Tab = "record" | "upload";

export function ClipDialog({ open, onOpenChange, texts, onSave, level = "nested", openCapture }: ClipDialogProps) {
  const [tab, setTab] = useState<Tab>("record");
  const [file, setFile] = useState<File | null>(null);
  const [take, setTake] = useState<(RecordedClip & { url: string }) | null>(null);
  const [name, setName] = useState("");
  const [saving, setSaving] = useState(false);
  const input = useRef<HTMLInputElement>(null);
  const player = usePreviewPlayer();
  const keep = (clip: RecordedClip) => setTake({ ...clip, url: URL.createObjectURL(clip.file) });
  const { recorder, state } = useClipRecorder(keep, openCapture);

  const dropTake = () =>
    setTake((t) => {
      if (t) URL.revokeObjectURL(t.url);
      return null;
    });

  useEffect(() => {
    if (open) {
      setTab("record");
      setFile(null);
      dropTake();
      setName("");
      recorder.reset();
    } else {
      recorder.cancel();
      player.stop();
    }
  }, [open]);

  const choose = (chosen: File) => {
    const check = checkClip(chosen, "library");
    if (!check.ok) {
      toasts.error(check.error);
      return;
    }
    setFile(chosen);
  };

  const clip = tab === "record" ? (take ? { file: take.file, seconds: take.seconds } : null) : file ? { file, seconds: null } : null;
  const canSave = name.trim() !== "" && clip !== null && !saving && !state.recording;

  const save = async () => {
    if (!canSave || !clip) return;
    setSaving(true);
    player.stop();
    try {
      const ok = await onSave({ file: clip.file, name: name.trim(), seconds: clip.seconds });
      if (ok) onOpenChange(false);
    } finally {
      setSaving(false);
    }
  };

  return (
    <DialogShell
      open={open}
      onOpenChange={onOpenChange}
      title={texts.title}
      width={440}
      level={level}
      footer={
        <>
          <ActionButton variant="secondary" onClick={() => onOpenChange(false)}>
            Cancel
          </ActionButton>
          <ActionButton disabled={!canSave} onClick={() => void save()}>
            {saving ? "Saving…" : texts.saveLabel}
          </ActionButton>
        </>
      }
    >
      <div className={state.recording ? "pointer-events-none opacity-60" : undefined}>
        <SegmentedControl<Tab>
          value={tab}
          ariaLabel="Record or upload"
          options={[
            { value: "record", label: "Record" },
            { value: "upload", label: "Upload" },
          ]}
          onChange={(next) => !state.recording && setTab(next)}
        />
      </div>
      <div className="h-[168px] rounded-lg bg-sunken/60 p-3" data-clip-area="">
        {tab === "record" ? (
          <RecorderPanel
            state={state}
            recorded={take}
            player={player}
            onStart={() => void recorder.start()}
            onStop={() => {
              const clip = recorder.stop();
              if (clip) keep(clip);
            }}
            onRerecord={() => {
              player.stop();
              dropTake();
              recorder.reset();
            }}
          />
        ) : (
          <UploadBox file={file} hint={texts.uploadHint} onChoose={() => input.current?.click()} onDropFile={choose} onRemove={() => setFile(null)} />
        )}
      </div>
      <input
        ref={input}
        type="file"
        hidden
        accept={CLIP_ACCEPT.library}
        data-testid="clip-file-input"
        onChange={(e) => {
          const chosen = e.target.files?.[0];
          e.target.value = "";
          if (chosen) choose(chosen);
        }}
      />
      <Field label={texts.nameLabel}>
        {(id) => <TextInput id={id} value={name} placeholder={texts.namePlaceholder} onChange={(e) => setName(e.target.value)} />}
      </Field>
    </DialogShell>
  );
}
