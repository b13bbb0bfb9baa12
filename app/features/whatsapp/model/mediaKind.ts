// Which WhatsApp message kind an uploaded file goes out as, by its content type.
import { own } from "../../../lib/lookup";

export type MediaKind = "image" | "video" | "audio" | "document";

const KINDS: Record<string, MediaKind> = {
  "image/jpeg": "image",
  "image/png": "image",
  "video/mp4": "video",
  "video/3gpp": "video",
  "audio/aac": "audio",
  "audio/amr": "audio",
  "audio/mpeg": "audio",
  "audio/mp4": "audio",
  "audio/ogg": "audio",
};

/** Parameters after ";" are ignored, case does not matter; anything unknown is a document. */
export function mediaKindOf(contentType: string | null | undefined): MediaKind {
  const base = String(contentType ?? "").split(";")[0]!.trim().toLowerCase();
  return own(KINDS, base) ?? "document";
}

export const MB = 1024 * 1024;
/** Photos and videos travel up to this size. */
export const MAX_PHOTO_VIDEO_BYTES = 16 * MB;
/**
 * Every file is read whole into memory and sent as Base64 inside one JSON
 * request; nothing larger than the largest size WhatsApp takes (documents)
 * is read at all.
 */
export const MAX_DOCUMENT_BYTES = 100 * MB;

/** The largest file of a type the composer takes. */
export function maxBytesFor(type: string): number {
  const t = type.toLowerCase();
  return t.startsWith("image/") || t.startsWith("video/") ? MAX_PHOTO_VIDEO_BYTES : MAX_DOCUMENT_BYTES;
}
