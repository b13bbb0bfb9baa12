// What an audio file must be before it is read and sent: its kind (the
// type the browser gave it, else the one its name implies) and its size.
// A file dropped on a box bypasses the chooser's `accept`, so both are
// checked here before a byte is read.

export const MAX_CLIP_BYTES = 20 * 1024 * 1024;

export type ClipKinds = "library" | "step";

/** The file chooser's `accept` of each place that takes clips. */
export const CLIP_ACCEPT: Record<ClipKinds, string> = {
  library: "audio/mpeg,audio/wav,audio/x-m4a,.mp3,.wav,.m4a",
  step: "audio/mpeg,audio/wav,audio/x-wav",
};

const TYPES: Record<ClipKinds, ReadonlySet<string>> = {
  library: new Set(["audio/mpeg", "audio/mp3", "audio/wav", "audio/x-wav", "audio/wave", "audio/x-m4a", "audio/m4a", "audio/mp4"]),
  step: new Set(["audio/mpeg", "audio/mp3", "audio/wav", "audio/x-wav", "audio/wave"]),
};

const BY_EXTENSION: Record<ClipKinds, ReadonlyArray<[string, string]>> = {
  library: [
    [".wav", "audio/wav"],
    [".mp3", "audio/mpeg"],
    [".m4a", "audio/x-m4a"],
  ],
  step: [
    [".wav", "audio/wav"],
    [".mp3", "audio/mpeg"],
  ],
};

export const CLIP_REFUSALS: Record<ClipKinds, { kind: string; size: string }> = {
  library: { kind: "Use an MP3, WAV or M4A file.", size: "That file is over 20 MB. Use a shorter clip." },
  step: { kind: "Couldn't upload that clip. Use a WAV or MP3 under 20 MB.", size: "Couldn't upload that clip. Use a WAV or MP3 under 20 MB." },
};

export type ClipCheck = { ok: true; type: string } | { ok: false; error: string };

/** The type a clip goes out as, or why it is refused. */
export function checkClip(file: Pick<File, "name" | "type" | "size">, kinds: ClipKinds = "library"): ClipCheck {
  const type = file.type.trim().toLowerCase();
  let sent: string | null = null;
  if (type !== "") {
    sent = TYPES[kinds].has(type) ? type : null;
  } else {
    const name = file.name.toLowerCase();
    sent = BY_EXTENSION[kinds].find(([ext]) => name.endsWith(ext))?.[1] ?? null;
  }
  if (sent === null) return { ok: false, error: CLIP_REFUSALS[kinds].kind };
  if (file.size > MAX_CLIP_BYTES) return { ok: false, error: CLIP_REFUSALS[kinds].size };
  return { ok: true, type: sent };
}

function base64(bytes: Uint8Array): string {
  let text = "";
  const chunk = 0x8000;
  for (let i = 0; i < bytes.length; i += chunk) text += String.fromCharCode(...bytes.subarray(i, i + chunk));
  return btoa(text);
}

function readBytes(file: Blob): Promise<ArrayBuffer> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve(reader.result as ArrayBuffer);
    reader.onerror = () => reject(reader.error ?? new Error("Couldn't read the file"));
    reader.readAsArrayBuffer(file);
  });
}

/** The file's bytes in base64, without a data-URL prefix. */
export async function clipBase64(file: Blob): Promise<string> {
  return base64(new Uint8Array(await readBytes(file)));
}

/** The file as a data URL of the given type. */
export async function clipDataUrl(file: Blob, type: string): Promise<string> {
  const bytes = new Uint8Array(await readBytes(file));
  return `data:${type};base64,${base64(bytes)}`;
}

/** "{n} B" under 1024 bytes, whole "KB" under 1024 KB, else "MB" with one decimal. */
export function fileSizeText(bytes: number): string {
  if (bytes < 1024) return `${bytes} B`;
  const kb = bytes / 1024;
  if (kb < 1024) return `${Math.round(kb)} KB`;
  return `${(kb / 1024).toFixed(1)} MB`;
}

/** m:ss, minutes unpadded, seconds rounded and never negative. */
export function durationText(seconds: number | null | undefined): string {
  const s = Math.max(0, Math.round(seconds ?? 0));
  return `${Math.floor(s / 60)}:${String(s % 60).padStart(2, "0")}`;
}
