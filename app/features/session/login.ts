import { ApiError, APP_VERSION, apiErrorMessage, loginWithPassword, setApiToken, tokenStore } from "../../lib/api";
import type { ApiEnvelope } from "../../lib/api";
import { startTiming, type TimingSpan } from "../../lib/log";
import { shellPlatform } from "../../lib/shell";
import { traceFirstSync } from "./historySync";

export const EMPTY_FIELDS_MESSAGE = "Please enter both email and password";
export const INVALID_EMAIL_MESSAGE = "Please enter a valid email address";
export const REJECTED_MESSAGE = "Invalid credentials";
export const UNEXPECTED_MESSAGE = "An unexpected error occurred. Please try again.";

const EMAIL_PATTERN = /^[^\s@]+@[^\s@]+\.[^\s@]+$/;

/** The signed-in user as the service describes it; only `id` is read here. */
export interface LoginUser {
  id: string;
  [field: string]: unknown;
}

export type LoginResult = { success: true; token: string; user: LoginUser } | { success: false; error: string };

interface LoginAnswer {
  token?: unknown;
  user?: unknown;
}

export interface LoginDeps {
  send(body: Record<string, unknown>): Promise<ApiEnvelope<LoginAnswer>>;
  clientType: string;
  traceFirstSync(): Promise<TimingSpan | null>;
  startSpan(name: string, options: { attributes: Record<string, unknown>; parent: TimingSpan | null }): TimingSpan;
  /** Makes the token the client's and stores it (which hands it to the shell). */
  keepToken(token: string): void;
}

const defaultDeps: LoginDeps = {
  send: (body) => loginWithPassword<LoginAnswer>(body),
  clientType: shellPlatform,
  traceFirstSync,
  startSpan: startTiming,
  keepToken: (token) => {
    setApiToken(token);
    tokenStore.set(token);
  },
};

function acceptedAnswer(reply: ApiEnvelope<LoginAnswer>): { token: string; user: LoginUser } | null {
  if (!reply?.success || !reply.data) return null;
  const { token, user } = reply.data;
  if (typeof token !== "string" || token === "") return null;
  if (!user || typeof user !== "object" || typeof (user as LoginUser).id !== "string") return null;
  return { token, user: user as LoginUser };
}

/**
 * Signs in with e-mail and password. The e-mail is sent trimmed, the password
 * exactly as typed. On success the token is already the client's and stored.
 */
export async function login(email: string, password: string, deps: LoginDeps = defaultDeps): Promise<LoginResult> {
  const trimmedEmail = email.trim();
  if (trimmedEmail === "" || password.trim() === "") return { success: false, error: EMPTY_FIELDS_MESSAGE };
  if (!EMAIL_PATTERN.test(trimmedEmail)) return { success: false, error: INVALID_EMAIL_MESSAGE };

  const trace = await deps.traceFirstSync();
  const span = deps.startSpan("auth.login", { attributes: { "auth.client_type": deps.clientType }, parent: trace });
  const rejected = (error: string, attributes: Record<string, unknown> = {}): LoginResult => {
    span.end({ "auth.accepted": false, ...attributes });
    trace?.fail("aborted", "login rejected");
    return { success: false, error };
  };

  let reply: ApiEnvelope<LoginAnswer>;
  try {
    reply = await deps.send({ email: trimmedEmail, password, client_type: deps.clientType, app_version: APP_VERSION });
  } catch (error) {
    const text = apiErrorMessage(error) ?? UNEXPECTED_MESSAGE;
    if (error instanceof ApiError && error.status < 500) {
      return rejected(text, { "http.response.status_code": error.status });
    }
    span.fail("error", text);
    trace?.fail("error", "login request failed");
    return { success: false, error: text };
  }

  const accepted = acceptedAnswer(reply);
  if (!accepted) return rejected(reply?.message || REJECTED_MESSAGE);
  span.end({ "auth.accepted": true });
  deps.keepToken(accepted.token);
  return { success: true, ...accepted };
}
