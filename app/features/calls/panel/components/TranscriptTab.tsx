// The transcript: each line with its time chip (which seeks the recording)
// and its speaker, or the transcript's plain text; a "Scroll to bottom"
// button while the end is out of sight.
import { useCallback, useEffect, useRef, useState } from "react";
import { glideTo } from "../../../../ui/foundations/motion";
import { Icon } from "../../../../ui/icons/Icon";
import type { PanelCall } from "../model/panelCall";
import { transcriptLines } from "../model/transcript";

/** How far from the end the list may be before the button shows. */
export const SCROLL_SLACK_PX = 24;

export function TranscriptTab({ call, otherParty, onSeek }: { call: PanelCall; otherParty: string; onSeek: ((seconds: number) => void) | null }) {
  const lines = transcriptLines(call, otherParty);
  const list = useRef<HTMLDivElement>(null);
  const [farFromEnd, setFarFromEnd] = useState(false);

  const measure = useCallback(() => {
    const el = list.current;
    if (el) setFarFromEnd(el.scrollHeight - el.scrollTop - el.clientHeight > SCROLL_SLACK_PX);
  }, []);
  useEffect(() => {
    measure();
    const el = list.current;
    if (!el || typeof ResizeObserver === "undefined") return;
    const observer = new ResizeObserver(measure);
    observer.observe(el);
    return () => observer.disconnect();
  }, [measure, lines.length]);

  const body =
    lines.length > 0 ? (
      <ol className="flex flex-col gap-3">
        {lines.map((line) => (
          <li key={line.key} className="flex flex-col gap-1" data-transcript-line="">
            <div className="flex items-center gap-2 text-[12px]">
              <button
                type="button"
                aria-label={`Play from ${line.chip}`}
                disabled={line.seekSeconds === null || !onSeek}
                onClick={() => line.seekSeconds !== null && onSeek?.(line.seekSeconds)}
                className="rounded-full bg-sunken px-2 py-0.5 font-medium tabular-nums text-fg-muted enabled:hover:bg-hover enabled:hover:text-fg disabled:cursor-default"
              >
                {line.chip}
              </button>
              <span className="font-semibold text-fg">{line.speaker}</span>
            </div>
            <p className="text-[14px] leading-[20px] text-fg">{line.text}</p>
          </li>
        ))}
      </ol>
    ) : call.transcriptText ? (
      <p className="text-[14px] leading-[20px] whitespace-pre-wrap text-fg">{call.transcriptText}</p>
    ) : (
      <p className="py-8 text-center text-[13px] text-fg-subtle">No transcript available.</p>
    );

  return (
    <div className="relative flex min-h-0 flex-1 flex-col">
      <div ref={list} onScroll={measure} className="min-h-0 flex-1 overflow-y-auto px-4 py-3" data-transcript="">
        {body}
      </div>
      {farFromEnd && (
        <button
          type="button"
          aria-label="Scroll to bottom"
          onClick={() => list.current && glideTo(list.current, { top: list.current.scrollHeight })}
          className="absolute right-4 bottom-4 inline-flex size-8 items-center justify-center rounded-full border border-line bg-raised text-fg shadow-md hover:bg-hover"
        >
          <Icon name="chevronDown" size={16} />
        </button>
      )}
    </div>
  );
}
