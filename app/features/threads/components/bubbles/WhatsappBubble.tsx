import type { WhatsappEntry } from "../../model/entries";
import { timeLabel } from "../../model/timeline";
import {
  canResend,
  contactCardOf,
  deliveryState,
  failedFootnote,
  interactiveOf,
  isEdgeToEdge,
  locationOf,
  MEDIA_TYPES,
  unsupportedLine,
  whatsappChips,
} from "../../model/whatsapp";
import { mediaSrc } from "../../model/links";
import { copyText } from "../../../../ui/foundations/clipboard";
import { LinkedText } from "../LinkedText";
import { Ticks } from "../glyphs";
import { BubbleFrame, type Sender } from "./BubbleFrame";
import type { MenuAction } from "./BubbleMenu";
import { ContactCardBlock, InteractiveRail, LocationCard, MediaBlock, QuoteBlock } from "./whatsappBlocks";

export interface WhatsappBubbleProps {
  entry: WhatsappEntry;
  sender: Sender | null;
  /** The contact's name, for quotes of their messages. */
  contactName: string | null;
  actions?: WhatsappActions;
}

/** What a WhatsApp message's menu and footnote can do; each is offered only when given. */
export interface WhatsappActions {
  reply?(entry: WhatsappEntry): void;
  react?(entry: WhatsappEntry, emoji: string): void;
  retry?(entry: WhatsappEntry): void;
  /** Whether the entry's retry is on its way. */
  retrying?(entry: WhatsappEntry): boolean;
}

function TimeLine({ entry, overlay }: { entry: WhatsappEntry; overlay: boolean }) {
  const choice = entry.messageType === "button" ? entry.content.choice : null;
  const choiceId = choice && typeof choice === "object" && "id" in choice ? String((choice as { id: unknown }).id) : typeof choice === "string" ? choice : undefined;
  return (
    <span
      data-wa-time=""
      className={`flex items-center justify-end gap-1 text-[11px] leading-[15px] ${overlay ? "text-white" : "text-black/45"}`}
    >
      {entry.messageType === "button" ? <span title={choiceId}>Tapped</span> : null}
      {entry.messageType === "template" ? <span>Template</span> : null}
      <span>{timeLabel(new Date(entry.createdAt))}</span>
      <Ticks state={deliveryState(entry)} />
    </span>
  );
}

/**
 * A WhatsApp message, top to bottom: quote, media, location or contact
 * card, interactive header, body (or the line for what cannot be shown),
 * interactive footer and buttons, with the time and ticks at the end.
 */
export function WhatsappBubble({ entry, sender, contactName, actions: handlers }: WhatsappBubbleProps) {
  const location = locationOf(entry);
  const card = contactCardOf(entry);
  const interactive = interactiveOf(entry);
  const unsupported = unsupportedLine(entry);
  const edge = isEdgeToEdge(entry);
  const sticker = entry.messageType === "sticker";
  const failedText = failedFootnote(entry);
  const retry = handlers?.retry && canResend(entry) ? () => handlers.retry!(entry) : null;
  const retrying = retry !== null && handlers?.retrying?.(entry) === true;
  const footnote = failedText ? (
    <span className="inline-flex items-center gap-2">
      <span className="text-danger">{failedText}</span>
      {retry ? (
        <button type="button" onClick={retry} disabled={retrying} aria-busy={retrying || undefined} className="font-semibold text-accent enabled:hover:underline disabled:opacity-60">
          {retrying ? "Sending…" : "Retry"}
        </button>
      ) : null}
    </span>
  ) : null;
  // Messages the service has not stored yet cannot be replied to or reacted to.
  const stored = entry.serverId !== "" && entry.status !== "failed";
  const actions: MenuAction[] = [];
  if (handlers?.reply && stored) actions.push({ label: "Reply", onSelect: () => handlers.reply!(entry) });
  if (handlers?.react && stored && entry.messageType !== "reaction") actions.push({ label: "React" });
  if (entry.body) actions.push({ label: "Copy", onSelect: () => void copyText(entry.body) });
  const onReact = handlers?.react ? (emoji: string) => handlers.react!(entry, emoji) : undefined;
  const chips = whatsappChips(entry);

  if (sticker) {
    const url = entry.media && typeof entry.media.url === "string" ? mediaSrc(entry.media.url) : null;
    return (
      <BubbleFrame channel="whatsapp" direction={entry.direction} sender={sender} time={null} surface="none" chips={chips} actions={actions} onReact={onReact}>
        <div data-wa-type="sticker" className="flex flex-col items-end gap-0.5">
          {url ? <img src={url} alt="Sticker" loading="lazy" className="h-[120px] w-[120px] object-contain" /> : <MediaBlock entry={entry} edge={false} />}
          <span className="rounded-full bg-white/80 px-1.5">
            <TimeLine entry={entry} overlay={false} />
          </span>
        </div>
      </BubbleFrame>
    );
  }

  if (edge) {
    return (
      <BubbleFrame channel="whatsapp" direction={entry.direction} sender={sender} time={null} surface="flush" chips={chips} actions={actions} onReact={onReact} footnote={footnote}>
        <div data-wa-type={entry.messageType} data-edge="" className="relative w-[260px] p-[3px]">
          <div className="overflow-hidden rounded-[5px]">
            <MediaBlock entry={entry} edge />
          </div>
          <span className="pointer-events-none absolute inset-x-[3px] bottom-[3px] flex h-10 items-end justify-end rounded-b-[5px] bg-gradient-to-t from-black/55 to-transparent px-2 pb-1">
            <TimeLine entry={entry} overlay />
          </span>
        </div>
      </BubbleFrame>
    );
  }

  return (
    <BubbleFrame
      channel="whatsapp"
      direction={entry.direction}
      sender={sender}
      time={null}
      chips={chips}
      actions={actions}
      onReact={onReact}
      footnote={footnote}
    >
      <div data-wa-type={entry.messageType}>
        <QuoteBlock entry={entry} contactName={contactName} />
        {MEDIA_TYPES.has(entry.messageType) ? <MediaBlock entry={entry} edge={false} /> : null}
        {location ? <LocationCard location={location} /> : null}
        {card ? <ContactCardBlock entry={entry} /> : null}
        {interactive?.header ? <div className="font-semibold">{interactive.header}</div> : null}
        {unsupported ? (
          <div data-unsupported="" className="text-[13px] text-black/55 italic">
            {unsupported}
          </div>
        ) : !location && !card && entry.body ? (
          <LinkedText body={entry.body} linkClassName="text-[#027eb5] underline-offset-2 hover:underline" />
        ) : null}
        {interactive?.footer ? <div className="mt-0.5 text-[12px] text-black/50">{interactive.footer}</div> : null}
        <div className="-mb-1 mt-0.5 flex justify-end">
          <TimeLine entry={entry} overlay={false} />
        </div>
        {interactive ? <InteractiveRail interactive={interactive} /> : null}
      </div>
    </BubbleFrame>
  );
}
