// Adding to the balance: the provider's payment page for the amount.
import { useRef, useState } from "react";
import { topupBalance } from "../../../lib/api";
import { finishProviderStep, type FollowOutcome } from "../../../lib/billing";
import { error as showError } from "../../../ui/foundations/toastStore";
import { markTopUpStarted } from "../../banners";

export const TOP_UP_FAILED = "Could not start checkout. Please try again.";

/** "failed": the service refused; otherwise where following its page left the pages. */
export type TopUpOutcome = FollowOutcome | "failed";

export function useTopUp(): { topUp(amount: number): Promise<TopUpOutcome>; isPending: boolean } {
  const [pending, setPending] = useState(false);
  const running = useRef(false);
  const topUp = async (amount: number): Promise<TopUpOutcome> => {
    if (running.current) return "failed";
    running.current = true;
    setPending(true);
    let outcome: TopUpOutcome = "failed";
    try {
      const reply = await topupBalance<{ url?: unknown }>({ amount_usd: String(amount) });
      if (!reply?.success) throw new Error(reply?.message);
      // The "Balance added" notice shows on return only for a top-up this tab marked.
      outcome = finishProviderStep(reply.data?.url, TOP_UP_FAILED, () => markTopUpStarted(amount));
    } catch {
      showError(TOP_UP_FAILED);
    }
    // A window on its way to the provider's page stays busy.
    if (outcome !== "away") {
      running.current = false;
      setPending(false);
    }
    return outcome;
  };
  return { topUp, isPending: pending };
}
