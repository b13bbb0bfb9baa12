// Desk phone writes go through the guarded call (one update at a time); the
// phone the service answers is stored at once.
import { queryOptions } from "@tanstack/react-query";
import { getDeskPhoneAlerts, runGuardedMutation, updateSipDevice, type ApiEnvelope } from "../../../lib/api";
import { upsertDeskPhone } from "../../../lib/db";
import type { Recipient } from "../model/deskPhoneState";

let updating = false;

/** One update at a time: a second while one runs is refused with the guard's text. */
export async function updateDeskPhone(id: string, change: Record<string, unknown>): Promise<{ success: boolean; error?: string }> {
  const inProgress = updating;
  if (!inProgress) updating = true;
  try {
    return await runGuardedMutation(() => updateSipDevice<Record<string, unknown>>(id, change), {
      inProgress,
      inProgressMessage: "Update already in progress",
      failureMessage: "Failed to update desk phone",
      isSuccess: (answer: ApiEnvelope<Record<string, unknown>>) => Boolean(answer?.success && answer.data),
      onSuccess: async (answer) => {
        await upsertDeskPhone(answer.data as Record<string, unknown> & { id: string });
      },
    });
  } finally {
    if (!inProgress) updating = false;
  }
}

export const deskPhoneAlertsQuery = (id: string) =>
  queryOptions({
    queryKey: ["desk-phones", id, "alerts"],
    queryFn: async () => {
      const answer = await getDeskPhoneAlerts<{ recipients?: Recipient[]; muted_until?: string | null }>(id);
      if (!answer?.success || !answer.data) throw new Error((answer as { message?: string })?.message || "Couldn't load desk phone alerts");
      return { recipients: answer.data.recipients ?? [], mutedUntil: answer.data.muted_until ?? null };
    },
    retry: false,
  });
