import { apiErrorMessage } from "./errors";

export interface GuardedMutationOptions<R, Extra extends object> {
  inProgress?: boolean;
  inProgressMessage?: string;
  failureMessage: string;
  isSuccess?: (result: R) => boolean;
  onSuccess?: (result: R) => Extra | void | Promise<Extra | void>;
}

export type GuardedMutationResult<Extra extends object> =
  | ({ success: true; error?: undefined } & Partial<Extra>)
  | { success: false; error: string };

function resultMessage(result: unknown): string | null {
  if (result && typeof result === "object") {
    const message = (result as { message?: unknown }).message;
    if (typeof message === "string" && message !== "") return message;
  }
  return null;
}

/**
 * Runs a service write and answers {success, error}: refused while an
 * earlier write is in progress, a failure when the answer says so (even with
 * HTTP 200) or when the call throws.
 */
export async function runGuardedMutation<R, Extra extends object = Record<never, never>>(
  action: () => PromiseLike<R> | R,
  options: GuardedMutationOptions<R, Extra>,
): Promise<GuardedMutationResult<Extra>> {
  if (options.inProgress) {
    return { success: false, error: options.inProgressMessage || options.failureMessage };
  }
  try {
    const result = await action();
    const success = options.isSuccess
      ? options.isSuccess(result)
      : Boolean(result && typeof result === "object" && (result as { success?: unknown }).success);
    if (!success) return { success: false, error: resultMessage(result) ?? options.failureMessage };
    const extra = options.onSuccess ? await options.onSuccess(result) : undefined;
    return { ...(extra ?? {}), success: true } as GuardedMutationResult<Extra>;
  } catch (error) {
    return { success: false, error: apiErrorMessage(error) ?? options.failureMessage };
  }
}
