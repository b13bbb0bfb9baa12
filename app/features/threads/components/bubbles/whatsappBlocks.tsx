// The parts of a WhatsApp message: quote, media, location, contact card and interactive parts.
import { useRef, useState, type ReactNode } from "react";
import { AudioClipPlayer } from "../../../../ui/audio";
import { Avatar } from "../../../../ui/foundations/Avatar";
import { createTeamContact, refetchWhatsappMessageMedia, apiErrorMessage } from "../../../../lib/api";
import { upsertContact } from "../../../../lib/db";
import * as toasts from "../../../../ui/foundations/toastStore";
import type { WhatsappEntry } from "../../model/entries";
import { LINK_TARGET, mediaSrc, safeHref } from "../../model/links";
import { mapSettings } from "../../model/mapSettings";
import {
  contactCardOf,
  documentLook,
  locationText,
  mapsPageUrl,
  railButtons,
  splitName,
  staticMapUrl,
  typeLabel,
  type Interactive,
  type LocationContent,
} from "../../model/whatsapp";

const isObject = (v: unknown): v is Record<string, unknown> => typeof v === "object" && v !== null && !Array.isArray(v);

export function QuoteBlock({ entry, contactName }: { entry: WhatsappEntry; contactName: string | null }) {
  const quoted = isObject(entry.content.quoted) ? entry.content.quoted : null;
  if (!quoted && !entry.contextWamid) return null;
  const who = quoted?.outbound === true ? "You" : contactName || "They";
  const body = typeof quoted?.body === "string" && quoted.body !== "" ? quoted.body : typeLabel(String(quoted?.messageType ?? "text"));
  return (
    <div data-quote="" className="mb-1.5 rounded-md border-l-4 border-[#06cf9c] bg-black/5 px-2 py-1 text-[13px] leading-[18px]">
      <div className="font-semibold text-[#06a17c]">{who}</div>
      <div className="line-clamp-2 text-black/60">{body}</div>
    </div>
  );
}

function useRefetch(entry: WhatsappEntry) {
  const [busy, setBusy] = useState(false);
  const run = async () => {
    setBusy(true);
    try {
      await refetchWhatsappMessageMedia(entry.senderId, entry.serverId);
    } catch (error) {
      toasts.error(apiErrorMessage(error) || "Nothing to fetch");
    } finally {
      setBusy(false);
    }
  };
  return { busy, run };
}

function VideoBlock({ url }: { url: string }) {
  const [playing, setPlaying] = useState(false);
  const [length, setLength] = useState<number | null>(null);
  const ref = useRef<HTMLVideoElement | null>(null);
  return (
    <div className="relative">
      <video
        ref={ref}
        src={`${url}#t=0.1`}
        preload="metadata"
        playsInline
        className="block max-h-[320px] w-full bg-black object-cover"
        onLoadedMetadata={(event) => setLength(Number.isFinite(event.currentTarget.duration) ? event.currentTarget.duration : null)}
        onPlay={() => setPlaying(true)}
        onPause={() => setPlaying(false)}
        onEnded={() => setPlaying(false)}
      />
      <button
        type="button"
        aria-label={playing ? "Pause video" : "Play video"}
        onClick={(event) => {
          event.stopPropagation();
          const video = ref.current;
          if (!video) return;
          if (video.paused) void video.play().catch(() => undefined);
          else video.pause();
        }}
        className={`absolute inset-0 m-auto flex h-12 w-12 items-center justify-center rounded-full bg-black/55 text-white ${playing ? "opacity-0 hover:opacity-100" : ""}`}
      >
        <svg width="18" height="18" viewBox="0 0 16 16" fill="currentColor" aria-hidden>
          {playing ? <path d="M4 2.5h2.5v11H4zM9.5 2.5H12v11H9.5z" /> : <path d="M5 2.5v11l9-5.5z" />}
        </svg>
      </button>
      {length !== null ? (
        <span className="absolute bottom-1.5 left-2 rounded bg-black/50 px-1 text-[11px] text-white tabular-nums">
          {Math.floor(length / 60)}:{String(Math.floor(length % 60)).padStart(2, "0")}
        </span>
      ) : null}
    </div>
  );
}

function DocumentBlock({ url, name }: { url: string | null; name: string | null }) {
  const { extension, colour } = documentLook(name);
  const inner = (
    <>
      <span className="relative flex h-10 w-8 shrink-0 items-end justify-center rounded-[3px] pb-1 text-[8px] font-bold text-white" style={{ background: colour }}>
        {extension}
      </span>
      <span className="flex min-w-0 flex-col">
        <span className="truncate text-[14px] font-medium">{name || "File"}</span>
        <span className="text-[11px] text-black/50">{extension ?? "File"}</span>
      </span>
    </>
  );
  const className = "flex items-center gap-2.5 rounded-md bg-black/5 p-2";
  return url ? (
    <a data-document="" href={url} {...LINK_TARGET} className={className}>
      {inner}
    </a>
  ) : (
    <div data-document="" className={className}>
      {inner}
    </div>
  );
}

/** Downloading, failed with "Try again", or the file by its content type. */
export function MediaBlock({ entry, edge }: { entry: WhatsappEntry; edge: boolean }) {
  const refetch = useRefetch(entry);
  const media = entry.media;
  const url = media ? mediaSrc(typeof media.url === "string" ? media.url : null) : null;
  const href = safeHref(url);
  if (!media || !url) {
    if (entry.mediaState === "failed") {
      return (
        <div data-media="failed" className="mb-1 flex items-center gap-2 rounded-md bg-black/5 px-2.5 py-2 text-[13px]">
          <span className="text-black/70">That file did not download</span>
          <button type="button" disabled={refetch.busy} onClick={() => void refetch.run()} className="rounded-full bg-white px-2.5 py-0.5 text-[12px] font-semibold text-[#008069] shadow-sm disabled:opacity-60">
            {refetch.busy ? "Trying…" : "Try again"}
          </button>
        </div>
      );
    }
    return (
      <div data-media="downloading" className="mb-1 rounded-md bg-black/5 px-2.5 py-2 text-[13px] text-black/60">
        Downloading…
      </div>
    );
  }
  const type = String(media.contentType ?? "").split("/")[0];
  const name = typeof media.name === "string" ? media.name : null;
  if (type === "image" && url) {
    return (
      <MaybeLink href={href} data-media="image" className={`block ${edge ? "" : "-mx-1 -mt-1 mb-1 overflow-hidden rounded-[5px]"}`}>
        <img src={url} alt={name ?? "Photo"} loading="lazy" className="block max-h-[320px] w-full object-cover" />
      </MaybeLink>
    );
  }
  if (type === "video" && url) {
    return (
      <div data-media="video" className={edge ? "" : "-mx-1 -mt-1 mb-1 overflow-hidden rounded-[5px]"}>
        <VideoBlock url={url} />
      </div>
    );
  }
  if (type === "audio" && url) {
    return (
      <div data-media="audio" className="mb-1 w-[240px]">
        <AudioClipPlayer url={url} showRate={false} maxHeight={20} playedColour="#008069" restColour="rgba(0,0,0,.25)" thumbColour="#008069" buttonClassName="bg-[#008069] text-white" />
      </div>
    );
  }
  return (
    <div data-media="document" className="mb-1 w-[240px]">
      <DocumentBlock url={href} name={name} />
    </div>
  );
}

/** A secure link around `children`, or the children alone. */
function MaybeLink({ href, className, children, ...rest }: { href: string | null; className: string; children: ReactNode; "data-media"?: string }) {
  return href ? (
    <a href={href} {...LINK_TARGET} className={className} {...rest}>
      {children}
    </a>
  ) : (
    <span className={className} {...rest}>
      {children}
    </span>
  );
}

export function LocationCard({ location }: { location: LocationContent }) {
  const settings = mapSettings();
  const [failed, setFailed] = useState(false);
  const image = staticMapUrl(location, settings);
  const page = safeHref(mapsPageUrl(location, settings));
  const { name, address } = locationText(location);
  const card = (
    <>
      <span className="relative block h-[110px] w-[240px] overflow-hidden rounded-[5px] bg-[#e7efe3]">
        <svg aria-hidden width="240" height="110" className="absolute inset-0 text-[#cfdcc8]">
          <path d="M0 30h240M0 78h240M60 0v110M170 0v110M0 110L120 0" stroke="currentColor" strokeWidth="6" fill="none" />
        </svg>
        {image && !failed ? <img src={image} alt="" width={240} height={110} className="absolute inset-0 h-full w-full object-cover" onError={() => setFailed(true)} /> : null}
        <svg aria-hidden width="26" height="34" viewBox="0 0 26 34" className="absolute top-1/2 left-1/2 -translate-x-1/2 -translate-y-full">
          <path d="M13 1C6.4 1 1 6.3 1 12.9 1 22 13 33 13 33s12-11 12-20.1C25 6.3 19.6 1 13 1z" fill="#ea4335" stroke="#b3261e" />
          <circle cx="13" cy="13" r="4.5" fill="#7a1410" />
        </svg>
      </span>
      <span className="mt-1 block text-[14px] font-medium">{name}</span>
      <span className="block text-[12px] text-black/55">{address}</span>
    </>
  );
  return page ? (
    <a data-location="" href={page} {...LINK_TARGET} className="mb-1 block">
      {card}
    </a>
  ) : (
    <div data-location="" className="mb-1">
      {card}
    </div>
  );
}

export function ContactCardBlock({ entry }: { entry: WhatsappEntry }) {
  const card = contactCardOf(entry);
  const [state, setState] = useState<"idle" | "saving" | "saved">("idle");
  if (!card) return null;
  const save = async () => {
    if (!card.phone) return;
    setState("saving");
    try {
      const { firstName, lastName } = splitName(card.name);
      const reply = await createTeamContact<Record<string, unknown>>({ first_name: firstName, last_name: lastName, phone_e164: card.phone.replace(/\s+/g, "") });
      const record = reply.data;
      // Only a stored record makes the contact saved.
      if (!isObject(record) || typeof record.id !== "string" || record.id === "") throw new Error("No contact returned");
      await upsertContact({ ...record, id: record.id });
      setState("saved");
    } catch (error) {
      setState("idle");
      toasts.error(apiErrorMessage(error) || "Could not save the contact");
    }
  };
  return (
    <div data-contact-card="" className="mb-1 w-[240px]">
      <div className="flex items-center gap-2.5 pb-2">
        <Avatar name={card.name} size={36} />
        <span className="flex min-w-0 flex-col">
          <span className="truncate font-medium">{card.name}</span>
          {card.phone ? <span className="text-[12px] text-black/55">{card.phone}</span> : null}
          {card.others > 0 ? <span className="text-[12px] text-black/55">and {card.others} {card.others === 1 ? "other" : "others"}</span> : null}
        </span>
      </div>
      {card.phone ? (
        <button type="button" disabled={state !== "idle"} onClick={() => void save()} className="w-full border-t border-black/10 pt-1.5 text-center text-[13px] font-semibold text-[#008069] disabled:opacity-70">
          {state === "saving" ? "Saving…" : state === "saved" ? "Saved" : "Save to contacts"}
        </button>
      ) : null}
    </div>
  );
}

export function InteractiveRail({ interactive }: { interactive: Interactive }) {
  const buttons = railButtons(interactive);
  if (buttons.length === 0) return null;
  return (
    <div data-rail="" className="-mx-3 mt-1.5 -mb-2 flex flex-col border-t border-black/10">
      {buttons.map((button, index) => {
        const href = button.url ? safeHref(button.url) : null;
        const className = "block border-black/10 py-2 text-center text-[14px] font-medium text-[#027eb5] [&:not(:first-child)]:border-t";
        return href ? (
          <a key={index} href={href} {...LINK_TARGET} className={className}>
            {button.title}
          </a>
        ) : (
          <span key={index} className={className}>
            {button.title}
          </span>
        );
      })}
    </div>
  );
}
