export type HttpMethod = "GET" | "POST" | "PUT" | "PATCH" | "DELETE";

/** A value the query encoder understands: scalars, lists (key repeated) and nested objects. */
export type QueryValue =
  | string
  | number
  | boolean
  | null
  | undefined
  | readonly QueryValue[]
  | { readonly [key: string]: QueryValue };

/** What one operation asks the shared request function to send. */
export interface ApiRequestOptions {
  readonly method: HttpMethod;
  /** Path template such as "/teams/call-queues/{call_queue_id}". */
  readonly url: string;
  readonly path?: Readonly<Record<string, string | number | boolean | null | undefined>>;
  readonly query?: Readonly<Record<string, QueryValue>>;
  readonly headers?: Readonly<Record<string, string | number | boolean | null | undefined>>;
  readonly body?: unknown;
  readonly mediaType?: string;
  /** Status code -> the message an ApiError carries for it. */
  readonly errors?: Readonly<Record<number, string>>;
  /** False for the few operations the service answers without a signed-in user. */
  readonly authenticated?: boolean;
  /** How long to wait for the whole answer before failing with a timeout; by the body's size when absent. */
  readonly deadlineMs?: number;
}

export interface ApiErrorDetail {
  code?: string;
  detail?: string;
  title?: string;
}

/** The envelope every service answer comes in. */
export interface ApiEnvelope<T = unknown> {
  success: boolean;
  data?: T;
  message?: string;
  errors?: ApiErrorDetail[];
}
