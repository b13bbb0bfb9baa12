// The voices announcements are spoken in: read once per session, never retried.
import { useQuery } from "@tanstack/react-query";
import { listCallQueueVoices } from "../api";
import { voiceFromService, type Voice } from "../sounds/voices";

export const queueVoicesKey = ["call-queues", "voices"] as const;

export function useQueueVoices(): { voices: Voice[]; isLoading: boolean } {
  const query = useQuery({
    queryKey: queueVoicesKey,
    retry: false,
    staleTime: Infinity,
    refetchOnWindowFocus: false,
    queryFn: async () => {
      const reply = await listCallQueueVoices<unknown>();
      if (!reply?.success) throw new Error(reply?.message || "Failed to load voices");
      const data = reply.data as { voices?: unknown } | unknown[] | null;
      const list = Array.isArray(data) ? data : Array.isArray((data as { voices?: unknown })?.voices) ? ((data as { voices: unknown[] }).voices) : [];
      return list.map(voiceFromService).filter((v): v is Voice => v !== null);
    },
  });
  return { voices: query.data ?? [], isLoading: query.isPending };
}
