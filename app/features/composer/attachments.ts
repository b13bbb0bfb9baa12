// Files added to a draft: which ones a composer takes, how many, how big,
// and how their previews are labelled.

export const DEFAULT_ATTACH_ACCEPT = "image/jpeg,image/png,image/gif,image/webp";
export const MAX_ATTACHMENTS = 10;
/**
 * Largest file a draft takes. Each file travels whole as Base64 inside one
 * JSON request, and carriers refuse picture messages much above this size,
 * so a bigger file is refused when it is added instead of failing the send.
 */
export const MAX_ATTACHMENT_BYTES = 5 * 1024 * 1024;

export interface Attachment {
  id: string;
  file: File;
  /** Object URL of the preview; released when the attachment goes. */
  url: string;
}

/** Whether a file type is in an accept list: exact types, "kind/*", and an empty list taking everything. */
export function acceptsType(accept: string, type: string): boolean {
  const entries = accept
    .split(",")
    .map((e) => e.trim().toLowerCase())
    .filter(Boolean);
  if (entries.length === 0) return true;
  const t = type.toLowerCase();
  return entries.some((e) => (e.endsWith("/*") ? t.startsWith(e.slice(0, -1)) : t === e));
}

export interface FileIntake {
  /** Files to append, in order. */
  taken: File[];
  /** Over the size limit; refused with a message. */
  tooLarge: File[];
}

/**
 * The files a draft with `count` attachments takes: accepted types only when
 * `filter` (drop and paste), over-size files refused, the rest up to the cap.
 */
export function takeFiles(
  files: readonly File[],
  { count, accept, filter, maxBytes = MAX_ATTACHMENT_BYTES }: { count: number; accept: string; filter: boolean; maxBytes?: number | ((file: File) => number) },
): FileIntake {
  const taken: File[] = [];
  const tooLarge: File[] = [];
  for (const file of files) {
    if (filter && !acceptsType(accept, file.type)) continue;
    if (file.size > (typeof maxBytes === "number" ? maxBytes : maxBytes(file))) {
      tooLarge.push(file);
      continue;
    }
    if (count + taken.length >= MAX_ATTACHMENTS) continue;
    taken.push(file);
  }
  return { taken, tooLarge };
}

export function tooLargeMessage(files: readonly File[], maxBytes = MAX_ATTACHMENT_BYTES): string {
  const limit = sizeText(maxBytes);
  return files.length === 1
    ? `“${files[0]!.name}” is larger than ${limit}, so it wasn't attached.`
    : `${files.length} files are larger than ${limit}, so they weren't attached.`;
}

/** "{n} B" under 1024 bytes, "{n} KB" under 1024 KB, else megabytes with one decimal. */
export function sizeText(bytes: number): string {
  if (bytes < 1024) return `${bytes} B`;
  if (bytes < 1024 * 1024) return `${Math.round(bytes / 1024)} KB`;
  return `${(bytes / (1024 * 1024)).toFixed(1)} MB`;
}

/** "{EXT} · {size}" ("File" when the name has no extension). */
export function fileBadge(name: string, bytes: number): string {
  const dot = name.lastIndexOf(".");
  const ext = dot > 0 && dot < name.length - 1 ? name.slice(dot + 1).toUpperCase() : "File";
  return `${ext} · ${sizeText(bytes)}`;
}

export type PreviewKind = "image" | "video" | "file";
export const previewKind = (file: File): PreviewKind => (file.type.startsWith("image/") ? "image" : file.type.startsWith("video/") ? "video" : "file");

/** The overlay over a composer while files are dragged over it. */
export const dropOverlayText = (accept: string) =>
  accept.split(",").some((e) => e.trim()) ? "Drop to attach photos" : "Drop to attach — photos, videos and documents";

export const sendLabel = (attachments: number) => (attachments > 1 ? `Send ${attachments}` : "Send");
