// Header media: what each kind takes, and the upload that keeps only the
// newest file's answer. A file over its kind's size is refused before it is
// read, so a huge file never goes into memory as Base64.
import { own } from "../../../../lib/lookup";
import { article } from "./template";

export interface MediaRule {
  hint: string;
  accept: readonly string[] | null;
  maxBytes: number;
  typeError: string;
  sizeError: string;
}

const MB = 1024 * 1024;

export const MEDIA_RULES: Record<string, MediaRule> = {
  image: { hint: "JPG or PNG, up to 5 MB", accept: ["image/jpeg", "image/png"], maxBytes: 5 * MB, typeError: "The header takes a JPG or PNG picture", sizeError: "That picture is over 5 MB" },
  video: { hint: "MP4, up to 16 MB", accept: ["video/mp4", "video/3gpp"], maxBytes: 16 * MB, typeError: "The header takes an MP4 video", sizeError: "That video is over 16 MB" },
  document: { hint: "Any document, up to 100 MB", accept: null, maxBytes: 100 * MB, typeError: "", sizeError: "That document is over 100 MB" },
};

export function mediaRule(kind: string): MediaRule {
  return own(MEDIA_RULES, kind) ?? MEDIA_RULES.document!;
}

export const dropPrompt = (kind: string) => `Drop ${article(kind)} ${kind}, paste one, or choose`;

/** Why a file cannot be the header, or null when it can. */
export function refusal(kind: string, file: { type: string; size: number }): string | null {
  const rule = mediaRule(kind);
  if (rule.accept && !rule.accept.includes(file.type.split(";")[0]!.trim().toLowerCase())) return rule.typeError;
  if (file.size > rule.maxBytes) return rule.sizeError;
  return null;
}

export type HeaderUpload<F> = { file: F; status: "uploading" } | { file: F; status: "stored"; fileId: string };

/**
 * Runs one header upload at a time from the user's point of view: a newer
 * file replaces the older one, and the older upload's late answer is dropped.
 */
export function createHeaderUploader<F>({
  upload,
  onChange,
  onError,
}: {
  upload: (file: F) => Promise<string>;
  onChange: (state: HeaderUpload<F> | null) => void;
  onError: (message: string | null) => void;
}) {
  let generation = 0;
  return {
    choose(file: F) {
      const mine = ++generation;
      onChange({ file, status: "uploading" });
      upload(file).then(
        (fileId) => {
          if (mine === generation) onChange({ file, status: "stored", fileId });
        },
        (error: unknown) => {
          if (mine !== generation) return;
          onChange(null);
          onError(error instanceof Error ? error.message : null);
        },
      );
    },
    clear() {
      generation++;
      onChange(null);
    },
  };
}

/** The file's bytes as Base64, read in slices so large files do not overflow the call stack. */
export async function fileToBase64(file: Blob): Promise<string> {
  const bytes = new Uint8Array(await file.arrayBuffer());
  let binary = "";
  for (let i = 0; i < bytes.length; i += 0x8000) binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  return btoa(binary);
}
