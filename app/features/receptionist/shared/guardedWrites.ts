// One-at-a-time service writes of an editor: each kind is refused while the
// same kind runs, and answers {success, error} with the service's detail or
// the fixed failure text.
import { runGuardedMutation } from "../../../lib/api";

export interface WriteTexts {
  busy: string;
  failed: string;
}

export type WriteResult = { success: true; reply: unknown } | { success: false; error: string };

export function createGuardedWrites<K extends string>(onBusy: (kind: K, busy: boolean) => void = () => undefined) {
  const running = new Set<K>();
  return async function run(kind: K, action: () => PromiseLike<unknown>, texts: WriteTexts): Promise<WriteResult> {
    const inProgress = running.has(kind);
    if (!inProgress) {
      running.add(kind);
      onBusy(kind, true);
    }
    let reply: unknown;
    try {
      const result = await runGuardedMutation(action, { inProgress, inProgressMessage: texts.busy, failureMessage: texts.failed, onSuccess: (r) => void (reply = r) });
      return result.success ? { success: true, reply } : { success: false, error: result.error };
    } finally {
      if (!inProgress) {
        running.delete(kind);
        onBusy(kind, false);
      }
    }
  };
}
