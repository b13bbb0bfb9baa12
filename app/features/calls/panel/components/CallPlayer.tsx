import { PlayButton, RateButton, Waveform, clockText, type AudioClip } from "../../../../ui/audio";

const PLAYED = "#96918c";
const REST = "#d1cdc9";
const THUMB = "#3195ee";

/** The recording: speed, play and a 20-px waveform with a seek preview. The clip is the panel's, so the transcript can seek it. */
export function CallPlayer({ clip, peaks }: { clip: AudioClip; peaks: string | null }) {
  const started = clip.playing || clip.currentTime > 0;
  return (
    <div data-call-player="" data-playing={clip.playing ? "" : undefined} className="flex min-w-0 items-center gap-2 px-4 pb-3">
      <RateButton clip={clip} className="bg-black/10 dark:bg-white/10" />
      <PlayButton clip={clip} className="bg-black/10 dark:bg-white/15" />
      <Waveform peaks={peaks} progress={clip.progress} duration={clip.duration} onSeek={clip.seek} playedColour={PLAYED} restColour={REST} thumbColour={THUMB} maxHeight={20} preview className="min-w-0 flex-1" />
      <span className="shrink-0 text-[11px] leading-[14px] tabular-nums text-fg-muted" data-clip-time="">
        {clockText(started ? clip.currentTime : clip.duration)}
      </span>
    </div>
  );
}
