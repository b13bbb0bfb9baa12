// Adding or changing the card on file: the provider's card page.
import { useRef, useState } from "react";
import { useMutation, useQueryClient } from "@tanstack/react-query";
import { paymentMethod } from "../api";
import { error as showError } from "../toasts/toastStore";
import { billingKeys } from "./keys";
import { finishProviderStep } from "./providerAddress";
import { replyData, replyUrl } from "./readReply";

export const CARD_PAGE_FAILED = "Could not open card settings. Please try again.";

export interface UpdateCard {
  /** Opens the provider's card page. */
  updateCard(): void;
  /** While the request runs, and after it while the window is leaving for the card page. */
  isPending: boolean;
}

export function useUpdateCard(): UpdateCard {
  const client = useQueryClient();
  const [leaving, setLeaving] = useState(false);
  // A second press before the first one's state has rendered starts nothing either.
  const running = useRef(false);
  const mutation = useMutation({
    mutationFn: async () => replyData(await paymentMethod<unknown>(), CARD_PAGE_FAILED),
    onSuccess: async (data) => {
      await client.invalidateQueries({ queryKey: billingKeys.overview });
      if (finishProviderStep(replyUrl(data), CARD_PAGE_FAILED) === "away") setLeaving(true);
    },
    onError: () => showError(CARD_PAGE_FAILED),
    onSettled: () => {
      running.current = false;
    },
  });
  return {
    updateCard: () => {
      if (running.current || leaving) return;
      running.current = true;
      mutation.mutate();
    },
    isPending: mutation.isPending || leaving,
  };
}
