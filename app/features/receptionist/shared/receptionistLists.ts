// Fetching a receptionist's skills or custom tools: each answer is stored as
// the receptionist's whole list, and screens read the local rows.
import { apiErrorMessage } from "../../../lib/api";
import { listIn, replyData, type ServiceReply } from "../../../lib/db/tables/reply";

/** Reads one list, failing with the service's message or the fixed text, and stores it. */
export async function fetchWholeList(read: () => PromiseLike<unknown>, key: string, failure: string, store: (records: unknown[]) => Promise<void>): Promise<number> {
  let reply: unknown;
  try {
    reply = await read();
  } catch (error) {
    throw new Error(apiErrorMessage(error) ?? failure);
  }
  const records = listIn(replyData(reply as ServiceReply, failure, { dataRequired: false }), key);
  await store(records);
  return records.length;
}
