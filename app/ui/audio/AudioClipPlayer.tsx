import type { ReactNode } from "react";
import { useAudioClip, type AudioClip } from "./useAudioClip";
import { Waveform, type WaveformProps } from "./Waveform";
import { clockText, lengthLabel } from "./waveform";

export function PlayGlyph({ playing, size = 14 }: { playing: boolean; size?: number }) {
  return (
    <svg width={size} height={size} viewBox="0 0 16 16" aria-hidden focusable="false" fill="currentColor">
      {playing ? <path d="M4 2.5h2.5v11H4zM9.5 2.5H12v11H9.5z" /> : <path d="M4.5 2.3v11.4a.5.5 0 0 0 .76.43l9.1-5.7a.5.5 0 0 0 0-.86l-9.1-5.7a.5.5 0 0 0-.76.43z" />}
    </svg>
  );
}

export function PlayButton({ clip, className, size = 28 }: { clip: Pick<AudioClip, "playing" | "toggle">; className?: string; size?: number }) {
  return (
    <button
      type="button"
      aria-label={clip.playing ? "Pause" : "Play"}
      onClick={(event) => {
        event.stopPropagation();
        clip.toggle();
      }}
      className={["inline-flex shrink-0 items-center justify-center rounded-full", className].filter(Boolean).join(" ")}
      style={{ width: size, height: size }}
    >
      <PlayGlyph playing={clip.playing} size={Math.round(size / 2.2)} />
    </button>
  );
}

export function RateButton({ clip, className }: { clip: Pick<AudioClip, "rate" | "cycleRate">; className?: string }) {
  return (
    <button
      type="button"
      aria-label="Playback speed"
      onClick={(event) => {
        event.stopPropagation();
        clip.cycleRate();
      }}
      className={["shrink-0 rounded-full px-1.5 text-[11px] leading-[18px] font-semibold tabular-nums", className].filter(Boolean).join(" ")}
    >
      {clip.rate}x
    </button>
  );
}

export interface AudioClipPlayerProps extends Pick<WaveformProps, "playedColour" | "restColour" | "thumbColour" | "bars" | "maxHeight" | "thumbAtRest" | "preview"> {
  url: string | null | undefined;
  /** The clip's length in seconds as the caller knows it. */
  duration?: number;
  peaks?: string | null;
  /** Shows the playback-speed button. */
  showRate?: boolean;
  className?: string;
  buttonClassName?: string;
  /** What goes after the waveform; the elapsed or total time by default. */
  trailing?: (clip: AudioClip) => ReactNode;
}

/** Play button, seekable waveform, speed and time: the page's one inline player. */
export function AudioClipPlayer({ url, duration = 0, peaks, showRate = true, className, buttonClassName, trailing, ...wave }: AudioClipPlayerProps) {
  const clip = useAudioClip(url, duration);
  const started = clip.playing || clip.currentTime > 0;
  return (
    <div data-clip-player="" data-playing={clip.playing ? "" : undefined} className={["flex min-w-0 items-center gap-2", className].filter(Boolean).join(" ")}>
      {showRate ? <RateButton clip={clip} className="bg-black/10 dark:bg-white/10" /> : null}
      <PlayButton clip={clip} className={buttonClassName ?? "bg-black/10 dark:bg-white/15"} />
      <Waveform peaks={peaks} progress={clip.progress} duration={clip.duration} onSeek={clip.seek} {...wave} />
      {trailing ? trailing(clip) : (
        <span className="shrink-0 text-[11px] leading-[14px] tabular-nums opacity-80">{clockText(started ? clip.currentTime : clip.duration)}</span>
      )}
    </div>
  );
}

/** The small clip row of generated speech: speed, play, a flat waveform and the length. */
export function CompactClipRow({ url, duration, className }: { url: string | null | undefined; duration?: number | null; className?: string }) {
  const clip = useAudioClip(url, duration ?? 0);
  return (
    <div data-clip-row="" className={["flex items-center gap-2 text-fg", className].filter(Boolean).join(" ")}>
      <RateButton clip={clip} className="bg-sunken" />
      <PlayButton clip={clip} size={24} className="bg-sunken" />
      <Waveform progress={clip.progress} duration={clip.duration} onSeek={clip.seek} playedColour="#78736f" thumbColour="#78736f" restColour="#b4afaa" />
      <span className="shrink-0 text-[12px] tabular-nums text-fg-muted">{lengthLabel(duration)}</span>
    </div>
  );
}
