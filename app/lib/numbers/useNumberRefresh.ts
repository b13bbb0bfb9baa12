import { useQuery } from "@tanstack/react-query";
import { apiErrorMessage, getPhoneNumber, retryTwice } from "../api";
import { logger } from "../log";
import { isServiceRecordLike, storeNumberRecord } from "./storeRecords";
import { numberWrites, type WriteQueue } from "./writeQueue";

const log = logger.child({ module: "NumberDetail" });

export const numberDetailKeys = {
  sync: (numberId: string) => ["phone-number", "sync", numberId] as const,
};

/**
 * Reads the number's record from the service and stores it. It waits its
 * turn in the number's write queue, so a reply read before a write never
 * lands after that write's record.
 */
export function refreshNumberDetail(numberId: string, queue: WriteQueue = numberWrites): Promise<true> {
  return queue.run(numberId, async () => {
    const reply = await getPhoneNumber(numberId);
    if (isServiceRecordLike(reply.data)) await storeNumberRecord(reply.data);
    return true as const;
  });
}

/**
 * The number screens read the local row; while one shows, the row is read
 * again from the service (when it opens and when the window regains focus),
 * so a change the local copy missed still reaches the screen.
 */
export function useNumberRefresh(numberId: string | null | undefined): void {
  useQuery({
    queryKey: numberDetailKeys.sync(numberId ?? ""),
    queryFn: async () => {
      try {
        return await refreshNumberDetail(numberId!);
      } catch (error) {
        log.warn("Failed to refresh phone number", { phone_number_id: numberId, error: apiErrorMessage(error) ?? String(error) });
        throw error;
      }
    },
    enabled: Boolean(numberId),
    refetchOnWindowFocus: true,
    staleTime: 0,
    retry: retryTwice,
  });
}
