import { publicHandler, runtimeConfigHandler } from "../api/operations";
import type { CancelablePromise } from "../api/cancelable-promise";
import type { ApiEnvelope } from "../api/types";
import { isFlagName } from "./flag-names";
import type { FlagValues } from "./runtime-config-store";

export const FETCH_FAILED_MESSAGE = "Failed to fetch runtime config";

export type RuntimeConfigScope = "session" | "public";

export function runtimeConfigQueryKey(scope: RuntimeConfigScope) {
  return ["runtime-config", scope] as const;
}

export interface RuntimeConfigRequest {
  appVersion: string;
  clientType: string;
  signedIn: boolean;
  /** Makes the service client ready (configured, token set) before the request. */
  prepare: () => void | Promise<void>;
  signal?: AbortSignal;
}

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

/**
 * The flag values of a configuration answer: the flag map itself or one
 * wrapped as `config`. Only known flags with boolean values are kept, so a
 * stray field can never make a flag read as something other than a boolean.
 */
export function readFlagValues(data: unknown): FlagValues {
  const source = isRecord(data) && isRecord(data.config) ? data.config : data;
  const values: FlagValues = {};
  if (!isRecord(source)) return values;
  for (const [name, value] of Object.entries(source)) {
    if (isFlagName(name) && typeof value === "boolean") values[name] = value;
  }
  return values;
}

/** Reads the signed-in configuration, or the public one while signed out. */
export async function fetchRuntimeConfig({ appVersion, clientType, signedIn, prepare, signal }: RuntimeConfigRequest): Promise<FlagValues> {
  await prepare();
  const pending: CancelablePromise<ApiEnvelope> = signedIn
    ? runtimeConfigHandler(appVersion)
    : publicHandler(appVersion, clientType);
  signal?.addEventListener("abort", () => pending.cancel(), { once: true });
  const reply = await pending;
  if (!reply?.success || reply.data === undefined || reply.data === null) {
    throw new Error(reply?.message || FETCH_FAILED_MESSAGE);
  }
  return readFlagValues(reply.data);
}
