// The live preview at the settings page's bottom left: a pill that expands
// into a panel with the preview's phases, its orb and its transcript.
import { useEffect, useRef } from "react";
import { AudioSettingsItems, blockedText, pageMic, pageMicHost, useAudioDevices, useBlocked, type CallError } from "../../calls";
import { usePermissions } from "../../../lib/profile";
import { transcriptTime } from "../../../lib/sounds";
import { useVoiceSignal, VoiceOrb } from "../../../ui/audio";
import { ActionButton, CloseButton } from "../../../ui/foundations/buttons";
import { cn } from "../../../ui/foundations/cn";
import { Menu } from "../../../ui/foundations/Menu";
import { useMediaQuery } from "../../../ui/foundations/useMediaQuery";
import { Icon } from "../../../ui/icons/Icon";
import type { Opening } from "./previewSession";
import "./preview.css";
import { useReceptionistPreview, type PreviewInputs, type ReceptionistPreview } from "./useReceptionistPreview";

const CHOICES: Array<{ opening: Opening; label: string }> = [
  { opening: "direct", label: "Answering directly" },
  { opening: "no_answer", label: "No one picked up" },
  { opening: "out_of_hours", label: "Out of hours" },
];

export function PreviewPanel(props: PreviewInputs & { saved: boolean }) {
  const preview = useReceptionistPreview(props);
  const reduced = useMediaQuery("(prefers-reduced-motion: reduce)");
  const hint = !props.saved ? "Save once to preview" : preview.busy ? "Finish your current call first" : "Uses your unsaved changes";
  return (
    <div className="pointer-events-none absolute bottom-4 left-4 z-10 flex max-w-[360px] flex-col" style={{ width: preview.open ? 360 : undefined }}>
      {preview.open ? (
        <section
          aria-label="Preview"
          data-preview-phase={preview.phase}
          className={cn("pointer-events-auto flex max-h-[660px] flex-col overflow-hidden rounded-xl border border-line bg-raised shadow-pop", !reduced && "preview-expand")}
        >
          <header className="flex h-11 shrink-0 items-center justify-between border-b border-line pr-2 pl-4">
            <span className="text-[14px] font-semibold">Preview</span>
            <CloseButton size={28} label="Close preview" onClick={preview.close} />
          </header>
          <PanelBody preview={preview} lineName={props.lineName} />
        </section>
      ) : (
        <button
          type="button"
          disabled={!props.saved || preview.busy}
          onClick={preview.expand}
          className="group pointer-events-auto inline-flex items-center gap-3 rounded-full border border-line bg-raised py-1.5 pr-4 pl-1.5 text-left shadow-pop hover:bg-hover disabled:opacity-60"
        >
          <VoiceOrb palette="idle" size={32} motion="on-group-hover" />
          <span className="flex flex-col">
            <span className="text-[13px] leading-[18px] font-medium">Preview</span>
            <span className="text-[12px] leading-[16px] text-fg-muted">{hint}</span>
          </span>
        </button>
      )}
    </div>
  );
}

function PanelBody({ preview, lineName }: { preview: ReceptionistPreview; lineName: string }) {
  const signal = useVoiceSignal(preview.state.voice);
  switch (preview.phase) {
    case "ready":
      return (
        <div className="flex flex-col gap-3 p-4">
          <p className="text-[13px] font-medium">Which call is this?</p>
          <div className="flex flex-col gap-2">
            {CHOICES.map((c) => (
              <ActionButton key={c.opening} variant="secondary" className="justify-start" onClick={() => preview.start(c.opening)}>
                {c.label}
              </ActionButton>
            ))}
          </div>
          <div className="flex items-center justify-between gap-2 pt-1">
            <span className="text-[12px] text-fg-muted">Ends itself after 5 minutes.</span>
            <AudioButton label="Microphone" />
          </div>
        </div>
      );
    case "connecting":
      return (
        <div className="flex flex-col items-center gap-2 p-6">
          <VoiceOrb palette="waiting" size={112} signal={signal} />
          <p className="text-[14px] font-medium">{lineName}</p>
          <p className="text-[13px] text-fg-muted" role="status">
            Ringing…
          </p>
        </div>
      );
    case "live":
      return (
        <>
          <div className="flex flex-col items-center gap-1 p-5">
            <VoiceOrb palette="voice" size={112} signal={signal} />
            <p className="text-[14px] font-medium">{lineName}</p>
            <p className="text-[13px] text-fg-muted tabular-nums" data-preview-duration="">
              {preview.duration}
            </p>
          </div>
          <Transcript preview={preview} />
          <footer className="flex shrink-0 items-center justify-between gap-2 border-t border-line px-4 py-3">
            <AudioButton label="Audio" />
            <ActionButton variant="destructive" onClick={preview.end}>
              End call
            </ActionButton>
          </footer>
        </>
      );
    case "ended":
      return (
        <>
          <div className="flex flex-col items-center gap-2 p-5">
            <p className="text-[14px] font-medium">Call ended</p>
            <p className="text-[13px] text-fg-muted tabular-nums">{preview.duration}</p>
            <ActionButton onClick={preview.callAgain}>Call again</ActionButton>
          </div>
          <Transcript preview={preview} />
        </>
      );
    case "failed":
      return preview.error ? <Failed error={preview.error} onTryAgain={preview.tryAgain} /> : <FailedPlain onTryAgain={preview.tryAgain} />;
  }
}

function Failed({ error, onTryAgain }: { error: CallError; onTryAgain: () => void }) {
  const permissions = usePermissions();
  const { kind, askForMic } = useBlocked({ error, mic: pageMic, canManageBilling: permissions.canManageBilling, canManageNumbers: permissions.canManageNumbers, onGranted: onTryAgain });
  return (
    <div className="flex flex-col items-center gap-2 p-6 text-center" data-preview-error={error.code}>
      <p className="text-[14px] font-semibold text-danger">{error.title}</p>
      <p className="max-w-[300px] text-[13px] text-fg-muted">{blockedText(kind, error, pageMicHost)}</p>
      {askForMic ? <ActionButton onClick={() => void askForMic()}>Allow microphone</ActionButton> : <ActionButton onClick={onTryAgain}>Try again</ActionButton>}
    </div>
  );
}

function FailedPlain({ onTryAgain }: { onTryAgain: () => void }) {
  return (
    <div className="flex flex-col items-center gap-2 p-6 text-center">
      <p className="text-[14px] font-semibold">The preview could not start</p>
      <p className="text-[13px] text-fg-muted">Try again in a moment.</p>
      <ActionButton onClick={onTryAgain}>Try again</ActionButton>
    </div>
  );
}

function Transcript({ preview }: { preview: ReceptionistPreview }) {
  const box = useRef<HTMLDivElement>(null);
  const lines = preview.state.transcript;
  // Follows the newest words.
  useEffect(() => {
    if (box.current) box.current.scrollTop = box.current.scrollHeight;
  }, [lines]);
  return (
    <div ref={box} className="min-h-0 flex-1 overflow-y-auto border-t border-line px-4 py-3" aria-label="Transcript" role="log">
      <p className="pb-2 text-[11px] font-semibold tracking-wide text-fg-subtle">TRANSCRIPT</p>
      <ol className="flex flex-col gap-2">
        {lines.map((l) => (
          <li key={l.turn} className="flex gap-2 text-[13px] leading-[18px]" data-turn={l.turn}>
            <span className="shrink-0 text-fg-subtle tabular-nums">{transcriptTime(l.at_seconds)}</span>
            <span className="shrink-0 font-medium">{l.speaker === "receptionist" ? "Receptionist" : "You"}</span>
            <span className="min-w-0">{l.text}</span>
          </li>
        ))}
      </ol>
    </div>
  );
}

/** "Audio settings": the devices once their names are known; it never opens the microphone itself. */
function AudioButton({ label }: { label: string }) {
  return (
    <Menu
      width="wide"
      side="top"
      trigger={
        <button type="button" aria-label="Audio settings" className="inline-flex h-8 items-center gap-1.5 rounded-md px-2 text-[13px] text-fg-muted hover:bg-hover">
          <Icon name="settings" size={15} />
          {label}
        </button>
      }
    >
      <DeviceList />
    </Menu>
  );
}

function DeviceList() {
  const devices = useAudioDevices();
  if (!devices.listed) {
    return (
      <p className="px-3 py-2 text-[13px] text-fg-muted" data-devices-hidden="">
        Allow the microphone to see your devices.
      </p>
    );
  }
  return <AudioSettingsItems devices={devices} />;
}
