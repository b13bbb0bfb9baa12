import { useEffect, useRef, useState } from "react";
import { cn } from "../../../ui/foundations/cn";
import { BAR_COUNT, MIN_BAR, clockText } from "../voice/levels";
import type { VoiceState } from "../voice/useVoiceRecorder";
import { Glyph } from "./glyphs";

function Bars({ bars, progress = 1, label }: { bars: readonly number[]; progress?: number; label: string }) {
  const padded = bars.length >= BAR_COUNT ? bars : [...Array.from({ length: BAR_COUNT - bars.length }, () => MIN_BAR), ...bars];
  return (
    <div className="flex min-w-0 flex-1 items-center">
      <div role="img" aria-label={label} className="flex h-7 w-full max-w-[360px] items-center gap-[3px]">
        {padded.map((h, i) => (
          <span key={i} className={cn("min-w-[2px] flex-1 rounded-full", i / BAR_COUNT < progress ? "bg-accent" : "bg-fg-subtle/50")} style={{ height: h }} />
        ))}
      </div>
    </div>
  );
}

const iconButton = "flex size-8 shrink-0 items-center justify-center rounded-full text-fg-muted hover:bg-hover hover:text-fg disabled:opacity-50";

/** The recording meter or the take under review, in place of the text box. */
export function VoiceBar({ state, onStop, onDiscard, onSend, sending }: { state: VoiceState; onStop: () => void; onDiscard: () => void; onSend: () => void; sending: boolean }) {
  const audio = useRef<HTMLAudioElement>(null);
  const [playing, setPlaying] = useState(false);
  const [progress, setProgress] = useState(0);
  const url = state.kind === "review" ? state.take.url : null;
  useEffect(() => {
    setPlaying(false);
    setProgress(0);
  }, [url]);

  if (state.kind === "recording") {
    return (
      <div className="flex items-center gap-2 px-2 py-1.5" data-voice="recording">
        <button type="button" aria-label="Throw away the voice note" onClick={onDiscard} className={iconButton}>
          <Glyph name="trash" size={16} />
        </button>
        <span className="size-2 shrink-0 animate-pulse rounded-full bg-danger" aria-hidden />
        <span className="w-10 shrink-0 text-[13px] tabular-nums" aria-label="Elapsed">
          {clockText(state.seconds)}
        </span>
        <Bars bars={state.levels} label="Level" />
        <button type="button" aria-label="Stop recording" onClick={onStop} className="flex size-8 shrink-0 items-center justify-center rounded-full bg-danger text-white hover:brightness-110">
          <Glyph name="stop" size={14} />
        </button>
      </div>
    );
  }
  if (state.kind !== "review") return null;
  const { take } = state;
  const toggle = () => {
    const el = audio.current;
    if (!el) return;
    if (el.paused) void el.play().catch(() => setPlaying(false));
    else el.pause();
  };
  return (
    <div className="flex items-center gap-2 px-2 py-1.5" data-voice="review">
      <button type="button" aria-label="Throw away the voice note" onClick={onDiscard} className={iconButton}>
        <Glyph name="trash" size={16} />
      </button>
      <button type="button" aria-label={playing ? "Pause voice note" : "Play voice note"} onClick={toggle} className={iconButton}>
        <Glyph name={playing ? "pause" : "play"} size={16} />
      </button>
      <audio
        ref={audio}
        src={take.url}
        preload="metadata"
        onPlay={() => setPlaying(true)}
        onPause={() => setPlaying(false)}
        onEnded={() => {
          setPlaying(false);
          setProgress(0);
        }}
        onTimeUpdate={(e) => setProgress(take.seconds > 0 ? e.currentTarget.currentTime / take.seconds : 0)}
      />
      <Bars bars={take.bars} progress={playing || progress > 0 ? progress : 1} label="Voice note" />
      <span className="w-10 shrink-0 text-right text-[13px] text-fg-muted tabular-nums">{clockText(take.seconds)}</span>
      <button type="button" aria-label="Send the voice note" onClick={onSend} disabled={sending} className="flex size-8 shrink-0 items-center justify-center rounded-full bg-accent text-accent-fg hover:brightness-110 disabled:opacity-50">
        <Glyph name="send" size={16} />
      </button>
    </div>
  );
}
