// The auto-reply pane of a number: its read and its one write.
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { useCallback } from "react";
import { getAutoReplies, retryTwice, runGuardedMutation, updateAutoReply } from "../api";
import { numberWrites } from "./writeQueue";
import type { WriteResult } from "./numberWrites";

export interface AutoReplyTrigger {
  event: string;
  clock: string;
  enabled: boolean;
  body: string | null;
  unreachable_reason: string | null;
}
export interface AutoReplyPane {
  triggers: AutoReplyTrigger[];
  can_send: boolean;
  max_body_chars: number;
  cooldown_hours: number;
}

export const autoRepliesKey = (numberId: string) => ["phone-number-auto-replies", numberId] as const;
export const AUTO_REPLY_FAILURE = "Failed to update auto-reply";

export function readPane(data: unknown): AutoReplyPane | null {
  if (!data || typeof data !== "object") return null;
  const d = data as Record<string, unknown>;
  const triggers = Array.isArray(d.triggers)
    ? d.triggers
        .filter((t): t is Record<string, unknown> => !!t && typeof t === "object")
        .map((t) => ({
          event: String(t.event ?? ""),
          clock: String(t.clock ?? ""),
          enabled: t.enabled === true,
          body: typeof t.body === "string" ? t.body : null,
          unreachable_reason: typeof t.unreachable_reason === "string" && t.unreachable_reason !== "" ? t.unreachable_reason : null,
        }))
    : [];
  return {
    triggers,
    can_send: d.can_send === true,
    max_body_chars: typeof d.max_body_chars === "number" && d.max_body_chars > 0 ? d.max_body_chars : 320,
    cooldown_hours: typeof d.cooldown_hours === "number" ? d.cooldown_hours : 24,
  };
}

export function useAutoReplies(numberId: string) {
  const client = useQueryClient();
  const query = useQuery({
    queryKey: autoRepliesKey(numberId),
    queryFn: async () => readPane((await getAutoReplies(numberId)).data),
    refetchOnWindowFocus: true,
    retry: retryTwice,
  });
  const update = useCallback(
    (change: { event: string; clock: string; enabled: boolean; body: string }): Promise<WriteResult> =>
      numberWrites.run(numberId, () =>
        runGuardedMutation(() => updateAutoReply(numberId, change), {
          failureMessage: AUTO_REPLY_FAILURE,
          onSuccess: (reply) => {
            const pane = readPane((reply as { data?: unknown }).data);
            if (pane) client.setQueryData(autoRepliesKey(numberId), pane);
          },
        }),
      ),
    [client, numberId],
  );
  return { query, update };
}
