import { AudioClipPlayer } from "../../../../ui/audio";
import type { CallEntry, CommentThread } from "../../model/entries";
import { callGlyph, callLine, callTitle, hasRecording } from "../../model/callLine";
import { mediaSrc, safeHref } from "../../model/links";
import { timeLabel } from "../../model/timeline";
import { CallKindGlyph } from "../glyphs";
import { BubbleFrame, type Sender } from "./BubbleFrame";
import type { MenuAction } from "./BubbleMenu";
import { bubbleLook, type Channel } from "./styles";
import { useServerNow } from "./useServerSeconds";

export interface CallBubbleProps {
  entry: CallEntry;
  channel: Channel;
  sender: Sender | null;
  comments?: CommentThread;
  /** Set when the call can be commented (phone threads, not teammate calls). */
  onOpenComments?: () => void;
}

/** A call: its kind, title and line (live seconds while it goes on), and the recording player. */
export function CallBubble({ entry, channel, sender, comments, onOpenComments }: CallBubbleProps) {
  const live = entry.liveSince > 0;
  const now = useServerNowIfLive(live ? entry.liveSince : null);
  const recording = hasRecording(entry) ? mediaSrc(entry.recordingUrl) : null;
  const download = safeHref(recording);
  const look = bubbleLook(channel, entry.direction);
  const outgoingApp = channel === "app" && entry.direction === "outgoing";
  const actions: MenuAction[] = [];
  if (onOpenComments) actions.push({ label: "Comment", onSelect: onOpenComments });
  // The call panel's summary and transcript tabs are not on this screen yet.
  if (download) actions.push({ label: "Download", onSelect: () => window.open(download, "_blank", "noopener,noreferrer") });
  return (
    <BubbleFrame
      channel={channel}
      direction={entry.direction}
      sender={entry.isAiHandled ? { name: "AI receptionist", ai: true } : sender}
      time={timeLabel(new Date(entry.createdAt))}
      actions={actions}
      comments={comments}
      onOpenComments={onOpenComments}
      width={recording ? 280 : undefined}
      minWidth={recording ? undefined : 200}
    >
      <div data-call-bubble={callGlyph(entry)} className="flex items-center gap-2.5">
        <span className={`flex h-8 w-8 shrink-0 items-center justify-center rounded-full ${outgoingApp ? "bg-white/20" : "bg-black/5"}`}>
          <CallKindGlyph kind={callGlyph(entry)} />
        </span>
        <span className="flex min-w-0 flex-col">
          <span className="font-semibold">{callTitle(entry)}</span>
          <span data-call-line="" className="text-[13px] leading-[18px] tabular-nums opacity-80">
            {callLine(entry, now)}
          </span>
        </span>
      </div>
      {recording ? (
        <AudioClipPlayer
          url={recording}
          duration={entry.duration}
          peaks={entry.recordingPeaks}
          bars={37}
          className="mt-2"
          playedColour={outgoingApp ? "#ffffff" : look.colour}
          restColour={outgoingApp ? "rgba(255,255,255,.45)" : "rgba(0,0,0,.25)"}
          thumbColour={outgoingApp ? "#ffffff" : "#2f82e6"}
          buttonClassName={outgoingApp ? "bg-white/25" : "bg-black/10"}
        />
      ) : null}
      {channel === "whatsapp" ? <div className="mt-1 text-right text-[11px] leading-[14px] text-black/45">{timeLabel(new Date(entry.createdAt))}</div> : null}
    </BubbleFrame>
  );
}

function useServerNowIfLive(liveSince: number | null): number | null {
  const now = useServerNow(liveSince);
  return liveSince !== null ? now : null;
}
