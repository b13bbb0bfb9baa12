import type { RealtimeMessage } from "./messages";

/** Why a frame could not be read: binary, text that is not JSON, or JSON that is not an object. */
export type UnreadableKind = "binary" | "not_json" | "not_object";

export type ParsedFrame = { message: RealtimeMessage; unreadable?: undefined } | { message?: undefined; unreadable: UnreadableKind };

/** The message a text frame holds, or why there is none. */
export function parseFrame(data: unknown): ParsedFrame {
  if (typeof data !== "string") return { unreadable: "binary" };
  let parsed: unknown;
  try {
    parsed = JSON.parse(data);
  } catch {
    return { unreadable: "not_json" };
  }
  if (typeof parsed !== "object" || parsed === null || Array.isArray(parsed)) return { unreadable: "not_object" };
  return { message: parsed as RealtimeMessage };
}

/** A frame's length: characters of a text frame, bytes of a binary one. */
export function frameLength(data: unknown): number {
  if (typeof data === "string") return data.length;
  // ArrayBuffer and its views carry byteLength, a Blob its size (checked by
  // shape: a buffer made in another realm is no instance of this one's).
  const { byteLength, size } = (data ?? {}) as { byteLength?: unknown; size?: unknown };
  if (typeof byteLength === "number") return byteLength;
  if (typeof size === "number") return size;
  return 0;
}
