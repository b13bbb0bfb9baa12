import { CancelablePromise } from "./cancelable-promise";
import { apiConfig, type ApiConfig } from "./config";
import { RequestTimeoutError, requestDeadline } from "./deadline";
import { ApiError } from "./errors";
import { encodePathSegment } from "./path-segment";
import type { ApiRequestOptions, QueryValue } from "./types";

/** Texts for statuses an operation gives none of its own for. */
const DEFAULT_STATUS_TEXTS: Readonly<Record<number, string>> = {
  400: "Bad Request",
  401: "Unauthorized",
  403: "Forbidden",
  404: "Not Found",
  500: "Internal Server Error",
  502: "Bad Gateway",
  503: "Service Unavailable",
};

export function encodeQuery(query: Readonly<Record<string, QueryValue>>): string {
  const pairs: string[] = [];
  const append = (key: string, value: string | number | boolean) => {
    pairs.push(`${encodeURIComponent(key)}=${encodeURIComponent(String(value))}`);
  };
  const process = (key: string, value: QueryValue) => {
    if (value === null || value === undefined) return;
    if (Array.isArray(value)) {
      for (const item of value as readonly QueryValue[]) process(key, item);
    } else if (typeof value === "object") {
      for (const [inner, innerValue] of Object.entries(value)) process(`${key}[${inner}]`, innerValue);
    } else {
      append(key, value as string | number | boolean);
    }
  };
  for (const [key, value] of Object.entries(query)) process(key, value);
  return pairs.length > 0 ? `?${pairs.join("&")}` : "";
}

export function buildUrl(config: ApiConfig, options: ApiRequestOptions): string {
  // Each value fills one path segment: an id holding "/" or "?" is encoded
  // whole, and "." or ".." (which encoding leaves as they are and the URL
  // parser folds) is refused, so no value reaches another path of the service
  // with the user's token.
  const encode = config.ENCODE_PATH ?? encodeURIComponent;
  const path = options.url
    .replace("{api-version}", config.VERSION)
    .replace(/\{(.*?)\}/g, (placeholder: string, name: string) => {
      const value = options.path?.[name];
      if (value === undefined || value === null) return placeholder;
      return encodePathSegment(String(value), { encode, placeholder: name });
    });
  const url = config.BASE + path;
  return options.query ? url + encodeQuery(options.query) : url;
}

function isBlob(value: unknown): value is Blob {
  return typeof Blob !== "undefined" && value instanceof Blob;
}

function isFormData(value: unknown): value is FormData {
  return typeof FormData !== "undefined" && value instanceof FormData;
}

function isBinary(value: unknown): value is Blob | ArrayBuffer | ArrayBufferView {
  return isBlob(value) || value instanceof ArrayBuffer || ArrayBuffer.isView(value);
}

async function resolve<T>(options: ApiRequestOptions, value: T | ((o: ApiRequestOptions) => Promise<T> | T) | undefined) {
  return typeof value === "function" ? (value as (o: ApiRequestOptions) => Promise<T> | T)(options) : value;
}

export async function buildHeaders(config: ApiConfig, options: ApiRequestOptions): Promise<Headers> {
  const [token, username, password, extra] = await Promise.all([
    resolve(options, config.TOKEN),
    resolve(options, config.USERNAME),
    resolve(options, config.PASSWORD),
    resolve(options, config.HEADERS),
  ]);
  const merged: Record<string, unknown> = { Accept: "application/json", ...extra, ...options.headers };
  const headers = new Headers();
  for (const [key, value] of Object.entries(merged)) {
    if (value !== null && value !== undefined) headers.set(key, String(value));
  }
  if (options.authenticated !== false) {
    if (typeof token === "string" && token !== "") headers.set("Authorization", `Bearer ${token}`);
    if (typeof username === "string" && username !== "" && typeof password === "string" && password !== "") {
      headers.set("Authorization", `Basic ${btoa(`${username}:${password}`)}`);
    }
  }
  const body = options.body;
  if (body !== undefined) {
    if (options.mediaType) headers.set("Content-Type", options.mediaType);
    else if (isBlob(body)) headers.set("Content-Type", body.type || "application/octet-stream");
    else if (isBinary(body)) headers.set("Content-Type", "application/octet-stream");
    else if (typeof body === "string") headers.set("Content-Type", "text/plain");
    else if (!isFormData(body)) headers.set("Content-Type", "application/json");
  }
  return headers;
}

export function buildBody(options: ApiRequestOptions): BodyInit | undefined {
  const body = options.body;
  if (body === undefined) return undefined;
  if (options.mediaType?.includes("/json")) return JSON.stringify(body);
  if (typeof body === "string" || isBinary(body) || isFormData(body)) return body as BodyInit;
  return JSON.stringify(body);
}

async function readBody(response: Response): Promise<unknown> {
  if (response.status === 204) return undefined;
  try {
    const contentType = response.headers.get("Content-Type")?.toLowerCase() ?? "";
    const isJson = contentType.startsWith("application/json") || contentType.startsWith("application/problem+json");
    return isJson ? await response.json() : await response.text();
  } catch (error) {
    console.error(error);
    return undefined;
  }
}

function statusError(options: ApiRequestOptions, url: string, response: Response, body: unknown): ApiError | null {
  const status = response.status;
  const own = options.errors?.[status];
  if (own !== undefined) return new ApiError(options, { url, status, statusText: response.statusText, body }, own);
  const phrase = DEFAULT_STATUS_TEXTS[status];
  if (phrase !== undefined) return new ApiError(options, { url, status, statusText: response.statusText, body }, phrase, true);
  if (response.ok) return null;
  const statusText = response.statusText || "unknown";
  const shownBody = (() => {
    try {
      return JSON.stringify(body, null, 2);
    } catch {
      return undefined;
    }
  })();
  return new ApiError(
    options,
    { url, status, statusText: response.statusText, body },
    `Generic Error: status: ${status ?? "unknown"}; status text: ${statusText}; body: ${shownBody}`,
    true,
  );
}

/**
 * Sends one operation's request and resolves with the answer body; answers
 * with a known error status or outside 2xx reject with an ApiError. A 200
 * answer whose envelope says success false still resolves: the caller decides.
 * A request not answered in whole by its deadline is aborted and rejects with
 * a RequestTimeoutError.
 */
export function request<T>(options: ApiRequestOptions, config: ApiConfig = apiConfig): CancelablePromise<T> {
  return new CancelablePromise<T>((resolvePromise, reject, onCancel) => {
    const controller = new AbortController();
    let timer: ReturnType<typeof setTimeout> | undefined;
    let timedOut: RequestTimeoutError | null = null;
    const settle = () => clearTimeout(timer);
    onCancel(() => {
      settle();
      controller.abort();
    });
    const run = async () => {
      const url = buildUrl(config, options);
      const headers = await buildHeaders(config, options);
      // Cancelled while the headers were resolved: the promise has already
      // been rejected with a CancelError, so nothing is sent.
      if (controller.signal.aborted) return;
      const body = buildBody(options);
      const deadline = requestDeadline(options, body);
      timer = setTimeout(() => {
        timedOut = new RequestTimeoutError(options, url, deadline);
        controller.abort(timedOut);
        reject(timedOut);
      }, deadline);
      const init: RequestInit = { method: options.method, headers, body, signal: controller.signal };
      if (config.WITH_CREDENTIALS) init.credentials = config.CREDENTIALS;
      const response = await fetch(url, init);
      const answer = await readBody(response);
      if (timedOut) return;
      settle();
      const error = statusError(options, url, response, answer);
      if (error) throw error;
      resolvePromise(answer as T);
    };
    run().catch((error: unknown) => {
      settle();
      reject(timedOut ?? error);
    });
  });
}
