import type { ChatEntry, CommentThread, SmsEntry } from "../../model/entries";
import { LINK_TARGET, mediaSrc, safeHref } from "../../model/links";
import { timeLabel } from "../../model/timeline";
import type { ReactionChip } from "../../../../lib/reactions/overlay";
import { copyText } from "../../../../ui/foundations/clipboard";
import { LinkedText } from "../LinkedText";
import { BubbleFrame, type Sender } from "./BubbleFrame";
import type { MenuAction } from "./BubbleMenu";

export interface TextBubbleProps {
  entry: SmsEntry | ChatEntry;
  sender: Sender | null;
  comments?: CommentThread;
  onOpenComments?: () => void;
  chips?: readonly ReactionChip[];
  onReact?: (emoji: string) => void;
}

function Pictures({ media }: { media: SmsEntry["media"] }) {
  const pictures = media.map((m) => mediaSrc(m.url)).filter((url): url is string => url !== null);
  if (pictures.length === 0) return null;
  return (
    <div data-pictures="" className={`-mx-3 -mt-2 mb-1.5 grid gap-0.5 overflow-hidden ${pictures.length > 1 ? "grid-cols-2" : "grid-cols-1"}`}>
      {pictures.map((url, index) => {
        const image = <img src={url} alt="Picture" loading="lazy" className={`block w-full object-cover ${pictures.length > 1 ? "aspect-square" : "max-h-[320px]"}`} />;
        // Opened in a new window only when it is a secure address.
        const href = safeHref(url);
        return href ? (
          <a key={index} href={href} {...LINK_TARGET} className="block">
            {image}
          </a>
        ) : (
          <span key={index} className="block">
            {image}
          </span>
        );
      })}
    </div>
  );
}

/** A text or a teammate message: pictures first, then the body with its links. */
export function TextBubble({ entry, sender, comments, onOpenComments, chips, onReact }: TextBubbleProps) {
  const actions: MenuAction[] = [];
  if (onOpenComments) actions.push({ label: "Comment", onSelect: onOpenComments });
  if (onReact) actions.push({ label: "React" });
  if (entry.body) actions.push({ label: "Copy", onSelect: () => void copyText(entry.body) });
  const media = entry.kind === "sms" ? entry.media : [];
  return (
    <BubbleFrame
      channel="app"
      direction={entry.direction}
      sender={entry.kind === "sms" && entry.sender === "ai" ? { name: "AI receptionist", ai: true } : sender}
      time={
        <span data-sms-status={entry.kind === "sms" ? entry.status : undefined}>
          {timeLabel(new Date(entry.createdAt))}
          {entry.kind === "chat_message" && entry.pending ? " · Sending…" : null}
        </span>
      }
      actions={actions}
      comments={comments}
      onOpenComments={onOpenComments}
      chips={chips}
      onReact={onReact}
    >
      {media.length > 0 ? <Pictures media={media} /> : null}
      {entry.body ? <LinkedText body={entry.body} /> : null}
    </BubbleFrame>
  );
}
