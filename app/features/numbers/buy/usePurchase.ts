import { useRef, useState } from "react";
import { apiErrorMessage, purchasePoolNumber } from "../../../lib/api";
import { replyData } from "../../../lib/compliance";
import { shownInboxesStore } from "../../../lib/home";
import { error as toastError } from "../../../ui/foundations/toastStore";
import type { BoughtNumber } from "./model";
import { refreshPool } from "./usePoolSearch";

export const PURCHASE_FAILED = "Could not buy that number. Try again.";

/** Buys a pool offer: the new number joins the sidebar's shown inboxes; a failure is one toast. */
export function usePurchase(): { purchase(offerId: string): Promise<BoughtNumber | null>; buying: boolean } {
  const [buying, setBuying] = useState(false);
  const running = useRef(false);
  return {
    buying,
    purchase: async (offerId) => {
      if (running.current) return null;
      running.current = true;
      setBuying(true);
      try {
        const bought = await replyData<BoughtNumber>(purchasePoolNumber<BoughtNumber>({ id: offerId }));
        void refreshPool();
        if (bought?.phone_number_id) shownInboxesStore.getState().showPurchased(bought.phone_number_id);
        return bought;
      } catch (error) {
        toastError(apiErrorMessage(error) ?? PURCHASE_FAILED);
        return null;
      } finally {
        running.current = false;
        setBuying(false);
      }
    },
  };
}
