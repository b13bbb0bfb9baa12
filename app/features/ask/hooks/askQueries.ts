// The service's kept conversations: the list and one thread at a time.
import { useQuery } from "@tanstack/react-query";
import { getAskThread, listAskThreads } from "../../../lib/api";
import { readThread, readThreadList } from "../../../lib/ask";

export const askKeys = {
  threads: ["ask-threads"] as const,
  thread: (id: string) => ["ask-thread", id] as const,
};

export const threadsQuery = {
  queryKey: askKeys.threads,
  queryFn: async () => readThreadList((await listAskThreads()).data),
};

export function useAskThreads() {
  return useQuery(threadsQuery);
}

export const threadQuery = (id: string) => ({
  queryKey: askKeys.thread(id),
  queryFn: async () => {
    const thread = readThread((await getAskThread(id)).data);
    if (!thread) throw new Error("This conversation isn't available.");
    return thread;
  },
  // Fetched once; a finished answer fetches it again on purpose.
  retry: false,
  staleTime: Infinity,
});

export function useAskThread(id: string | null) {
  return useQuery({ ...threadQuery(id ?? ""), enabled: id !== null });
}
