// One write of a kind at a time: a second while one runs is refused with the kind's text.
import { runGuardedMutation } from "../../../lib/api";
import type { GuardedMutationOptions } from "../../../lib/api/guarded-mutation";

export function guardedKind(inProgressMessage: string) {
  let running = false;
  return async function run<R, Extra extends object = Record<never, never>>(action: () => PromiseLike<R>, options: Omit<GuardedMutationOptions<R, Extra>, "inProgress" | "inProgressMessage">) {
    if (running) return { success: false as const, error: inProgressMessage };
    running = true;
    try {
      return await runGuardedMutation<R, Extra>(action, options);
    } finally {
      running = false;
    }
  };
}
