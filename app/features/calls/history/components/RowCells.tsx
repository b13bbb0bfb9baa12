// The cells of a call in the table and the stack.
import { useLayoutEffect, useRef, useState, type ComponentProps, type ReactElement } from "react";
import { flushSync } from "react-dom";
import { callDurationText, hasPlayableRecording, type CallRow } from "../../../../lib/calls";
import { AudioClipPlayer } from "../../../../ui/audio";
import { Avatar } from "../../../../ui/foundations/Avatar";
import { PlainButton } from "../../../../ui/foundations/buttons";
import { cn } from "../../../../ui/foundations/cn";
import { Tooltip } from "../../../../ui/foundations/Tooltip";
import { AiAvatar, CallGlyph, type CallGlyphName } from "./CallGlyphs";

const isMissed = (row: CallRow) => row.status.kind === "missed";

/** The table's waveform is 118 px wide: bars of 2 px with 2 px gaps. */
const RECORDING_BARS = 30;

/**
 * A tooltip that is built when the pointer or focus first reaches its trigger:
 * thousands of rows pass by while scrolling and few are ever hovered. It opens
 * on the next move of the pointer, as a tooltip built up front would.
 */
function RowTooltip({ children, ...tooltip }: ComponentProps<typeof Tooltip> & { children: ReactElement }) {
  const [armed, setArmed] = useState<null | "hover" | "focus">(null);
  const holder = useRef<HTMLSpanElement | null>(null);
  useLayoutEffect(() => {
    if (armed === "focus") (holder.current?.firstElementChild as HTMLElement | null)?.focus();
  }, [armed]);
  if (!armed) {
    return (
      <span className="contents" onPointerEnter={() => flushSync(() => setArmed("hover"))} onFocus={() => flushSync(() => setArmed("focus"))}>
        {children}
      </span>
    );
  }
  return (
    <span ref={holder} className="contents">
      <Tooltip {...tooltip}>{children}</Tooltip>
    </span>
  );
}

export function typeGlyph(row: CallRow): CallGlyphName {
  if (row.status.kind === "voicemail") return "voicemail";
  if (isMissed(row)) return "missed";
  return row.direction;
}

const directionText = (row: CallRow) => (row.direction === "outgoing" ? "Outgoing" : "Incoming");

export function Chip({ leading, children }: { leading: React.ReactNode; children: React.ReactNode }) {
  return (
    <span className="inline-flex h-7 max-w-full min-w-0 items-center gap-1.5 rounded-full border border-line bg-surface pr-2.5 pl-1 text-[13px]">
      {leading}
      <span className="min-w-0 truncate">{children}</span>
    </span>
  );
}

export function ContactCell({ row }: { row: CallRow }) {
  return (
    <Chip leading={<Avatar name={row.isNamed ? row.contactName : null} teammate={row.kind === "internal"} size={20} />}>
      <span data-contact-name="">{row.contactName}</span>
    </Chip>
  );
}

export function HandledByCell({ row }: { row: CallRow }) {
  if (row.status.kind === "ai") return <Chip leading={<AiAvatar size={20} />}>AI receptionist</Chip>;
  if (row.status.kind === "answered" && row.answeredBy) return <Chip leading={<Avatar name={row.answeredBy} teammate size={20} />}>{row.answeredBy}</Chip>;
  return <span className={cn("truncate text-[13px]", isMissed(row) ? "text-danger" : "text-fg-muted")}>{row.status.label}</span>;
}

export function TypeCell({ row }: { row: CallRow }) {
  const plain = row.status.kind === "answered" || row.status.kind === "ai";
  return (
    <RowTooltip label={plain ? directionText(row) : row.status.label}>
      <span data-call-type={typeGlyph(row)} className={cn("flex size-6 items-center justify-center", isMissed(row) ? "text-danger" : "text-fg-muted")}>
        <CallGlyph name={typeGlyph(row)} />
      </span>
    </RowTooltip>
  );
}

export function RecordingCell({ row }: { row: CallRow }) {
  if (!hasPlayableRecording(row)) return <span className="text-fg-subtle">–</span>;
  return (
    <div data-recording="" className="flex min-w-0 items-center" onClick={(e) => e.stopPropagation()}>
      <AudioClipPlayer
        url={row.recordingUrl}
        duration={row.duration}
        peaks={row.recordingPeaks}
        showRate={false}
        maxHeight={20}
        bars={RECORDING_BARS}
        className="h-7 gap-1.5 [&_[data-waveform]]:w-[118px] [&_[data-waveform]]:flex-none"
        trailing={() => <span className="w-12 shrink-0 text-[12px] text-fg-muted tabular-nums">{callDurationText(row.duration)}</span>}
      />
    </div>
  );
}

export function SummaryCell({ row, wide }: { row: CallRow; wide: boolean }) {
  if (!row.summary) return <span className="text-fg-subtle">–</span>;
  if (wide) return <span data-summary-text="" className="line-clamp-2 text-[12px] leading-[16px] text-fg-muted">{row.summary}</span>;
  return (
    <RowTooltip label={row.summary} size="prose">
      <PlainButton data-summary-button="" onClick={(e) => e.stopPropagation()} className="h-6 rounded-md border border-line px-2 text-[12px] text-fg-muted hover:bg-hover">
        Summary
      </PlainButton>
    </RowTooltip>
  );
}

export function StackPreview({ row }: { row: CallRow }) {
  const missed = isMissed(row);
  return (
    <span className="flex min-w-0 items-center gap-1 text-[13px] text-fg-muted">
      <CallGlyph name={missed ? "missed" : row.status.kind === "voicemail" ? "voicemail" : row.direction} size={14} className={missed ? "text-danger" : undefined} />
      <span className="truncate">{directionText(row)}</span>
    </span>
  );
}
