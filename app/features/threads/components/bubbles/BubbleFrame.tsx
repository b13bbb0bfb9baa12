import type { CSSProperties, MouseEvent, ReactNode } from "react";
import { Avatar } from "../../../../ui/foundations/Avatar";
import type { ReactionChip } from "../../../../lib/reactions/overlay";
import { useFlag } from "../../../../lib/flags";
import type { CommentThread, Direction } from "../../model/entries";
import { FaceStack } from "../FaceStack";
import { BubbleMenu, type MenuAction } from "./BubbleMenu";
import { ReactionChips } from "../../../../ui/reactions";
import { bubbleLook, MAX_BUBBLE_WIDTH, MIN_WIDTH_WITH_REACTIONS, type Channel } from "./styles";

export interface Sender {
  name: string;
  photoUrl?: string | null;
  /** The AI receptionist's own face. */
  ai?: boolean;
}

export interface BubbleFrameProps {
  channel: Channel;
  direction: Direction;
  sender: Sender | null;
  /** The time label; inside the bubble for WhatsApp, under it otherwise. */
  time: ReactNode;
  children: ReactNode;
  actions?: readonly MenuAction[];
  onReact?: (emoji: string) => void;
  chips?: readonly ReactionChip[];
  comments?: CommentThread;
  /** Opens the entry's comments; set only on commentable entries. */
  onOpenComments?: () => void;
  footnote?: ReactNode;
  /** A fixed width (call bubbles with a player), or a minimum. */
  width?: number;
  minWidth?: number;
  /** No bubble around the content (stickers) or no padding (edge-to-edge pictures). */
  surface?: "bubble" | "none" | "flush";
  className?: string;
}

function AiFace({ size }: { size: number }) {
  return (
    <span role="img" aria-label="AI receptionist" className="inline-flex shrink-0 items-center justify-center rounded-full text-white" style={{ width: size, height: size, background: "linear-gradient(135deg,#8b5cf6,#3b82f6)" }}>
      <svg width={size * 0.55} height={size * 0.55} viewBox="0 0 24 24" fill="currentColor" aria-hidden>
        <path d="M12 2l1.8 5.6L19.5 9l-5.7 1.5L12 16l-1.8-5.5L4.5 9l5.7-1.4zM18.5 14l.9 2.6 2.6.9-2.6.9-.9 2.6-.9-2.6-2.6-.9 2.6-.9z" />
      </svg>
    </span>
  );
}

const INTERACTIVE = "button, a, img, video, input, textarea, [role=slider], [data-no-comments]";

/** One entry's bubble with its face, time, options, reactions, comment line and footnote. */
export function BubbleFrame({
  channel,
  direction,
  sender,
  time,
  children,
  actions = [],
  onReact,
  chips = [],
  comments,
  onOpenComments,
  footnote,
  width,
  minWidth,
  surface = "bubble",
  className,
}: BubbleFrameProps) {
  const faces = useFlag("enable_comment_faces_web");
  const look = bubbleLook(channel, direction);
  const outgoing = direction === "outgoing";
  const style: CSSProperties = {
    maxWidth: width ?? MAX_BUBBLE_WIDTH,
    width,
    minWidth: Math.max(minWidth ?? 0, chips.length > 0 ? MIN_WIDTH_WITH_REACTIONS : 0) || undefined,
  };
  if (surface !== "none") {
    style.background = look.background;
    style.color = look.colour;
    style.borderRadius = look.radius;
    if (look.tail) {
      if (outgoing) style.borderTopRightRadius = 0;
      else style.borderTopLeftRadius = 0;
      style.boxShadow = "0 1px 0.5px rgba(11,20,26,.13)";
    }
  }
  const onClick = (event: MouseEvent<HTMLDivElement>) => {
    if (!onOpenComments) return;
    if ((event.target as Element).closest(INTERACTIVE)) return;
    const selection = typeof window !== "undefined" ? window.getSelection() : null;
    if (selection && selection.toString() !== "") return;
    onOpenComments();
  };
  const commentCount = comments?.count ?? 0;
  return (
    <div data-bubble-row="" data-direction={direction} className={`group/bubble flex items-start gap-2 px-4 py-1 ${outgoing ? "flex-row-reverse" : ""} ${className ?? ""}`}>
      <span className="mt-0.5 shrink-0">{sender ? sender.ai ? <AiFace size={28} /> : <Avatar name={sender.name} photoUrl={sender.photoUrl ?? null} size={28} teammate /> : <span className="inline-block w-7" />}</span>
      <div className={`flex min-w-0 flex-col ${outgoing ? "items-end" : "items-start"}`}>
        <div className={`flex items-center gap-1 ${outgoing ? "flex-row-reverse" : ""}`}>
          <div
            data-bubble={channel}
            data-surface={surface}
            onClick={onClick}
            className={`relative min-w-0 overflow-hidden text-[14px] leading-[20px] ${surface === "bubble" ? "px-3 py-2" : ""} ${onOpenComments ? "cursor-pointer" : ""}`}
            style={style}
          >
            {look.tail && surface !== "none" ? (
              <svg aria-hidden width="8" height="13" viewBox="0 0 8 13" className={`absolute top-0 ${outgoing ? "-right-2" : "-left-2 -scale-x-100"}`} style={{ color: look.background }}>
                <path d="M0 0h8L1.5 9.5C.9 10.3 0 9.9 0 9z" fill="currentColor" />
              </svg>
            ) : null}
            {children}
          </div>
          <BubbleMenu actions={actions} onReact={onReact} />
        </div>
        <ReactionChips chips={chips} onPick={onReact} align={outgoing ? "end" : "start"} />
        {channel === "app" ? <div className="mt-0.5 px-1 text-[11px] leading-[14px] text-fg-subtle">{time}</div> : null}
        {commentCount > 0 ? (
          <button type="button" onClick={onOpenComments} disabled={!onOpenComments} className="mt-0.5 inline-flex items-center gap-1.5 rounded px-1 text-[12px] leading-[16px] font-medium text-accent hover:underline">
            {faces && comments ? <FaceStack people={comments.people.slice(0, 5).map((p) => ({ id: p.userId, name: p.name, photoUrl: p.photoUrl }))} max={5} size={16} /> : null}
            {commentCount === 1 ? "1 comment" : `${commentCount} comments`}
          </button>
        ) : null}
        {footnote ? <div data-footnote="" className="mt-0.5 px-1 text-[12px] leading-[16px]">{footnote}</div> : null}
      </div>
    </div>
  );
}
