// A file picked for a requirement or a document: checked before it is read
// (only PDF, JPEG and PNG, not empty, at most 10 MB), then held as base64
// with its name and type.
import { own } from "../lookup";

export const MAX_UPLOAD_BYTES = 10 * 1024 * 1024;
const TYPES: Record<string, string> = { "application/pdf": "pdf", "image/jpeg": "jpg", "image/png": "png" };
const EXTENSIONS: Record<string, string> = { pdf: "application/pdf", jpg: "image/jpeg", jpeg: "image/jpeg", png: "image/png" };
export const ACCEPTED_UPLOADS = ".pdf,.jpg,.jpeg,.png,application/pdf,image/jpeg,image/png";

export interface PickedFile {
  name: string;
  type: string;
  /** The content in base64. */
  data: string;
  size: number;
}

const extensionOf = (name: string) => name.toLowerCase().split(".").pop() ?? "";

/** Why a file is refused before reading it, or null when it may be read. */
export function uploadRefusal(file: Pick<File, "name" | "type" | "size">): string | null {
  const typed = file.type ? own(TYPES, file.type) !== undefined : own(EXTENSIONS, extensionOf(file.name)) !== undefined;
  if (!typed) return "Only PDF, JPEG or PNG files can be sent.";
  if (file.size <= 0) return "That file is empty. Choose the file itself.";
  if (file.size > MAX_UPLOAD_BYTES) return "That file is over 10 MB. Send a smaller one.";
  return null;
}

function toBase64(bytes: Uint8Array): string {
  let text = "";
  const step = 0x8000;
  for (let i = 0; i < bytes.length; i += step) text += String.fromCharCode(...bytes.subarray(i, i + step));
  return btoa(text);
}

/** Reads a file that passed the check. */
export async function readPickedFile(file: File): Promise<PickedFile> {
  const bytes = new Uint8Array(await file.arrayBuffer());
  return { name: file.name, type: file.type || own(EXTENSIONS, extensionOf(file.name)) || "application/octet-stream", data: toBase64(bytes), size: file.size };
}
