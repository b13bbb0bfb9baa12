import type { ApiEnvelope } from "../api";

/** The reply's data; a reply the service marked unsuccessful is an error. */
export function replyData<T>(reply: ApiEnvelope<T> | null | undefined, fallback: string): T | null {
  if (!reply?.success) throw new Error(reply?.message || fallback);
  return (reply.data ?? null) as T | null;
}

/** The `url` a payment step's reply carries, as sent. */
export function replyUrl(data: unknown): unknown {
  return typeof data === "object" && data !== null ? (data as { url?: unknown }).url : undefined;
}
