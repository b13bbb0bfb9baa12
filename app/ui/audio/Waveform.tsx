import { useLayoutEffect, useMemo, useRef, useState, type PointerEvent } from "react";
import { BAR_GAP, BAR_WIDTH, barCount, barHeights, clampRatio, clockText, decodePeaks, DEFAULT_MAX_BAR_HEIGHT, playedBars, previewLeft } from "./waveform";

export interface WaveformProps {
  /** Base64 amplitudes, one per byte; without them every bar is flat. */
  peaks?: string | null;
  progress: number;
  /** Seconds; the preview needs it. */
  duration: number;
  onSeek(ratio: number): void;
  playedColour?: string;
  restColour?: string;
  thumbColour?: string;
  bars?: number;
  maxHeight?: number;
  /** Shows the thumb before anything played. */
  thumbAtRest?: boolean;
  preview?: boolean;
  className?: string;
  label?: string;
}

const ratioAt = (event: PointerEvent<HTMLElement>) => {
  const box = event.currentTarget.getBoundingClientRect();
  return box.width > 0 ? clampRatio((event.clientX - box.left) / box.width) : 0;
};

const barsWidth = (count: number) => Math.max(BAR_WIDTH, count * (BAR_WIDTH + BAR_GAP) - BAR_GAP);

/**
 * Bars `from` to `to` as rounded strokes of one path, centred on the middle
 * line: one element for all bars keeps long lists of players cheap to lay out.
 */
function barsPath(heights: readonly number[], from: number, to: number, maxHeight: number): string {
  const middle = maxHeight / 2;
  let d = "";
  for (let i = from; i < to; i++) {
    const x = i * (BAR_WIDTH + BAR_GAP) + BAR_WIDTH / 2;
    // The round caps add half the stroke width at each end.
    const half = Math.max(0, heights[i]! - BAR_WIDTH) / 2;
    d += `M${x} ${middle - half}V${middle + half}`;
  }
  return d;
}

/** Thin bars that show how much played and seek where they are pressed or dragged. */
export function Waveform({
  peaks,
  progress,
  duration,
  onSeek,
  playedColour = "currentColor",
  restColour = "color-mix(in srgb, currentColor 35%, transparent)",
  thumbColour = "#ffffff",
  bars,
  maxHeight = DEFAULT_MAX_BAR_HEIGHT,
  thumbAtRest = false,
  preview = true,
  className,
  label = "Seek",
}: WaveformProps) {
  const ref = useRef<HTMLDivElement | null>(null);
  const [width, setWidth] = useState(0);
  const [drag, setDrag] = useState<number | null>(null);
  const [hover, setHover] = useState<number | null>(null);

  useLayoutEffect(() => {
    const element = ref.current;
    if (!element || bars) return;
    setWidth(element.getBoundingClientRect().width);
    if (typeof ResizeObserver === "undefined") return;
    const observer = new ResizeObserver(([entry]) => setWidth(entry ? entry.contentRect.width : 0));
    observer.observe(element);
    return () => observer.disconnect();
  }, [bars]);

  const count = barCount(width, bars);
  const amplitudes = useMemo(() => decodePeaks(peaks), [peaks]);
  const heights = useMemo(() => barHeights(amplitudes, count, maxHeight), [amplitudes, count, maxHeight]);
  const ratio = drag ?? clampRatio(progress);
  const played = playedBars(ratio, count);
  const showThumb = thumbAtRest || drag !== null || progress > 0;

  return (
    <div
      ref={ref}
      role="slider"
      aria-label={label}
      aria-valuemin={0}
      aria-valuemax={Math.round(duration)}
      aria-valuenow={Math.round(ratio * duration)}
      tabIndex={0}
      data-waveform=""
      data-bars={count}
      className={["relative flex h-full min-w-0 flex-1 cursor-pointer touch-none items-center select-none", className].filter(Boolean).join(" ")}
      style={{ height: maxHeight + 8, gap: BAR_GAP }}
      onPointerDown={(event) => {
        event.currentTarget.setPointerCapture?.(event.pointerId);
        setDrag(ratioAt(event));
      }}
      onPointerMove={(event) => {
        const at = ratioAt(event);
        if (drag !== null) setDrag(at);
        if (event.pointerType === "mouse") setHover(at);
      }}
      onPointerUp={(event) => {
        if (drag === null) return;
        const at = ratioAt(event);
        setDrag(null);
        onSeek(at);
      }}
      onPointerCancel={() => setDrag(null)}
      onPointerLeave={() => setHover(null)}
      onKeyDown={(event) => {
        if (duration <= 0) return;
        const step = 5 / duration;
        if (event.key === "ArrowRight") onSeek(clampRatio(progress + step));
        if (event.key === "ArrowLeft") onSeek(clampRatio(progress - step));
      }}
    >
      <svg aria-hidden focusable="false" className="shrink-0" width={barsWidth(count)} height={maxHeight} viewBox={`0 0 ${barsWidth(count)} ${maxHeight}`}>
        <path d={barsPath(heights, 0, played, maxHeight)} style={{ stroke: playedColour }} strokeWidth={BAR_WIDTH} strokeLinecap="round" fill="none" />
        <path d={barsPath(heights, played, heights.length, maxHeight)} style={{ stroke: restColour }} strokeWidth={BAR_WIDTH} strokeLinecap="round" fill="none" />
      </svg>
      {showThumb ? (
        <span
          aria-hidden
          data-thumb=""
          className="pointer-events-none absolute top-1/2 h-2 w-2 -translate-y-1/2 rounded-full shadow"
          style={{ left: `clamp(0px, calc(${ratio * 100}% - 4px), calc(100% - 8px))`, background: thumbColour }}
        />
      ) : null}
      {preview && hover !== null && duration > 0 ? (
        <>
          <span aria-hidden className="pointer-events-none absolute top-0 bottom-0 w-px" style={{ left: `${hover * 100}%`, background: playedColour }} />
          <span
            data-seek-preview=""
            className="pointer-events-none absolute -top-6 -translate-x-1/2 rounded bg-black/80 px-1.5 py-0.5 text-[10px] leading-[14px] text-white tabular-nums"
            style={{ left: previewLeft(hover, width) }}
          >
            {clockText(hover * duration)}
          </span>
        </>
      ) : null}
    </div>
  );
}
