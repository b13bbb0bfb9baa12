/** The service's answer envelope, as far as the fetch-and-store operations read it. */
export interface ServiceReply {
  success?: boolean;
  data?: unknown;
  message?: string | null;
}

/** A generated service operation that takes no arguments (the client's functions are passed in). */
export type ListOperation = () => PromiseLike<ServiceReply>;

/** The data of a successful reply; otherwise an error with the reply's message or the fixed text. */
export function replyData(
  reply: ServiceReply | null | undefined,
  failure: string,
  { dataRequired = true }: { dataRequired?: boolean } = {},
): unknown {
  const missing = reply?.data === undefined || reply?.data === null;
  if (!reply || !reply.success || (dataRequired && missing)) {
    throw new Error(reply?.message || failure);
  }
  return reply.data;
}

/** A list under `key` of the data (or the data itself when it is a list); empty when missing. */
export function listIn(data: unknown, key: string): unknown[] {
  if (Array.isArray(data)) return data;
  const list = typeof data === "object" && data !== null ? (data as Record<string, unknown>)[key] : undefined;
  return Array.isArray(list) ? list : [];
}
