import { durationText, type PreviewPlayer, type RecorderState } from "../../lib/sounds";
import { ActionButton, PlainButton } from "../foundations/buttons";
import { LevelBars, MicGlyph, PreviewButton, StopGlyph } from "./parts";

export const RECORDED_CLIP_ID = "recorded-clip";

interface RecorderPanelProps {
  state: RecorderState;
  recorded: { url: string; seconds: number; bars: number[] } | null;
  player: PreviewPlayer;
  onStart: () => void;
  onStop: () => void;
  onRerecord: () => void;
}

/** Idle, recording or recorded. */
export function RecorderPanel({ state, recorded, player, onStart, onStop, onRerecord }: RecorderPanelProps) {
  if (state.recording) {
    return (
      <div className="flex h-full flex-col items-center justify-center gap-3" data-recorder="recording">
        <LevelBars bars={state.waveform} className="text-danger" />
        <div className="flex items-center gap-3">
          <PlainButton aria-label="Stop recording" onClick={onStop} className="flex size-10 items-center justify-center rounded-full bg-danger text-white hover:brightness-110">
            <StopGlyph />
          </PlainButton>
          <span className="text-[13px] font-medium tabular-nums" data-elapsed="">
            {durationText(state.seconds)}
          </span>
        </div>
      </div>
    );
  }
  if (recorded) {
    const playing = player.playingId === RECORDED_CLIP_ID;
    return (
      <div className="flex h-full flex-col items-center justify-center gap-3" data-recorder="recorded">
        <div className="flex items-center gap-3 rounded-full bg-sunken px-3 py-1.5">
          <PreviewButton playing={playing} onToggle={() => player.play(RECORDED_CLIP_ID, recorded.url)} labels={["Play recording", "Pause recording"]} />
          <LevelBars bars={recorded.bars} className="text-accent" />
          <span className="text-[12px] tabular-nums text-fg-muted">{durationText(recorded.seconds)}</span>
        </div>
        <ActionButton variant="secondary" onClick={onRerecord}>
          Re-record
        </ActionButton>
      </div>
    );
  }
  return (
    <div className="flex h-full flex-col items-center justify-center gap-2" data-recorder="idle">
      <PlainButton aria-label="Start recording" onClick={onStart} className="flex size-14 items-center justify-center rounded-full bg-accent text-accent-fg hover:brightness-110">
        <MicGlyph size={24} />
      </PlainButton>
      <span className="text-[13px] font-medium text-fg">Tap to record</span>
      <span className="text-[12px] text-fg-muted">Records up to 30 seconds</span>
    </div>
  );
}
