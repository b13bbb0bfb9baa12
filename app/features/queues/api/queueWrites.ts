// Queue writes. Nothing is stored here: the service pushes the changed
// queue (or its deletion) through history sync, and the lists follow it.
import { createCallQueue, deleteCallQueue, loginToCallQueue, logoutOfCallQueue, runGuardedMutation, updateCallQueue } from "../../../lib/api";
import { queueBody, type QueueFormValues } from "../../../lib/queues";

const running = new Set<string>();

async function guarded(key: string, failureMessage: string, action: () => PromiseLike<unknown>) {
  const result = await runGuardedMutation(action, { inProgress: running.has(key), failureMessage });
  return result;
}

async function once<T>(key: string, run: () => Promise<T>): Promise<T> {
  running.add(key);
  try {
    return await run();
  } finally {
    running.delete(key);
  }
}

export function saveQueue(queueId: string | null, form: QueueFormValues) {
  const key = `save:${queueId ?? "new"}`;
  return guarded(key, "Failed to save queue", () => once(key, () => (queueId === null ? createCallQueue(queueBody(form, "create")) : updateCallQueue(queueId, queueBody(form, "update")))));
}

export function removeQueue(queueId: string) {
  const key = `delete:${queueId}`;
  return guarded(key, "Failed to delete queue", () => once(key, () => deleteCallQueue(queueId)));
}

export function logIn(queueId: string) {
  const key = `duty:${queueId}`;
  return guarded(key, "Failed to log in", () => once(key, () => loginToCallQueue(queueId)));
}

export function logOut(queueId: string, until: Date | null) {
  const key = `duty:${queueId}`;
  return guarded(key, "Failed to log out", () => once(key, () => logoutOfCallQueue(queueId, { logged_out_until: until ? until.toISOString() : null })));
}
