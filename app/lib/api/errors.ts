import type { ApiRequestOptions } from "./types";

/** A service answer outside 2xx, with the text chosen for its status. */
export class ApiError extends Error {
  override readonly name = "ApiError";
  readonly url: string;
  readonly status: number;
  readonly statusText: string;
  readonly body: unknown;
  readonly request: ApiRequestOptions;
  /**
   * The message is the client's own for a status the operation gives no text
   * for (an HTTP phrase, or the dump of status and body), not words of the
   * service or of the operation: screens show their own failure text instead.
   */
  readonly generic: boolean;

  constructor(
    request: ApiRequestOptions,
    response: { url: string; status: number; statusText: string; body: unknown },
    message: string,
    generic = false,
  ) {
    super(message);
    this.generic = generic;
    this.url = response.url;
    this.status = response.status;
    this.statusText = response.statusText;
    this.body = response.body;
    this.request = request;
  }
}

function nonEmpty(text: unknown): string | null {
  return typeof text === "string" && text !== "" ? text : null;
}

/**
 * The text a screen shows for a failed call, or null when the error carries
 * none (the caller then shows its own fixed fallback). Transport text never
 * comes out of it: a gateway's page, a status without the operation's own
 * text, or a network failure (fetch rejects with a TypeError) give null.
 */
export function apiErrorMessage(error: unknown): string | null {
  if (error instanceof ApiError) {
    const body = error.body;
    if (body === undefined || body === null) return error.generic ? null : nonEmpty(error.message);
    if (typeof body === "object") {
      const errors = (body as { errors?: unknown }).errors;
      if (Array.isArray(errors) && errors.length > 0) {
        const first = errors[0] as { detail?: unknown; title?: unknown } | null;
        return nonEmpty(first?.detail) ?? nonEmpty(first?.title);
      }
    }
    return error.generic ? null : nonEmpty(error.message);
  }
  if (error instanceof TypeError) return null;
  if (error instanceof Error) return nonEmpty(error.message);
  if (error && typeof error === "object") return nonEmpty((error as { message?: unknown }).message);
  return null;
}
