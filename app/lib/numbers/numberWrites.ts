// The number's writes: each goes through the number's write queue, answers
// {success, error} and stores the whole record the service returns.
import { addUserToPhoneNumber, removeUserFromPhoneNumber, runGuardedMutation, updateCallFlow, updatePhoneNumber, type ApiEnvelope } from "../api";
import { isServiceRecordLike, storeNumberRecord } from "./storeRecords";
import { numberWrites, type WriteQueue } from "./writeQueue";

export type WriteResult = { success: true; error?: undefined } | { success: false; error: string };

export const NUMBER_FAILURES = {
  update: "Failed to update phone number",
  addUser: "Failed to add user to phone number",
  removeUser: "Failed to remove user from phone number",
  callFlow: "Failed to update ring behavior",
} as const;

/** A number write: queued behind the number's earlier writes, its record stored once the service answers. */
export function queuedNumberWrite(
  numberId: string,
  call: () => PromiseLike<ApiEnvelope<unknown>>,
  failureMessage: string,
  queue: WriteQueue = numberWrites,
): Promise<WriteResult> {
  return queue.run(numberId, () =>
    runGuardedMutation(call, {
      failureMessage,
      onSuccess: async (reply) => {
        if (isServiceRecordLike(reply.data)) await storeNumberRecord(reply.data);
      },
    }),
  );
}

export const numberWriteCalls = {
  update: (id: string, body: Record<string, unknown>) => () => updatePhoneNumber(id, body),
  callFlow: (id: string, enabled: boolean) => () => updateCallFlow(id, { enabled }),
  addUser: (id: string, email: string) => () => addUserToPhoneNumber(id, { email }),
  removeUser: (id: string, userId: string) => () => removeUserFromPhoneNumber(id, userId),
};
