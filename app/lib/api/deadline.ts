// Every request has a deadline: a service that never answers must not leave a
// screen waiting for good. Past it the request is aborted and fails with a
// timeout error that says what happened.
import type { ApiRequestOptions } from "./types";

/** Most requests: an answer well inside this, or something is wrong. */
export const REQUEST_DEADLINE_MS = 30_000;
/** A request carrying a large body (a document, a recording) may take longer to send. */
export const UPLOAD_DEADLINE_MS = 300_000;
const LARGE_BODY_BYTES = 1_000_000;

export const TIMEOUT_MESSAGE = "The service took too long to answer. Check your connection and try again.";

export class RequestTimeoutError extends Error {
  override readonly name = "RequestTimeoutError";
  readonly url: string;
  readonly request: ApiRequestOptions;
  readonly deadlineMs: number;

  constructor(request: ApiRequestOptions, url: string, deadlineMs: number) {
    super(TIMEOUT_MESSAGE);
    this.url = url;
    this.request = request;
    this.deadlineMs = deadlineMs;
  }
}

const sizeOf = (body: BodyInit | undefined): number => {
  if (body === undefined || body === null) return 0;
  if (typeof body === "string") return body.length;
  if (typeof Blob !== "undefined" && body instanceof Blob) return body.size;
  if (body instanceof ArrayBuffer) return body.byteLength;
  if (ArrayBuffer.isView(body)) return body.byteLength;
  // Form data and streams: sized as uploads.
  return LARGE_BODY_BYTES;
};

/** The deadline of one request: its own when given, else by the size of what it sends. */
export function requestDeadline(options: ApiRequestOptions, body: BodyInit | undefined): number {
  if (options.deadlineMs !== undefined) return options.deadlineMs;
  return sizeOf(body) >= LARGE_BODY_BYTES ? UPLOAD_DEADLINE_MS : REQUEST_DEADLINE_MS;
}
