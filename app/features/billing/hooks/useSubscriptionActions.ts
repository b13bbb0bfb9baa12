// Ending a plan at the period's close, and taking that back.
import { useRef, useState } from "react";
import { useQueryClient } from "@tanstack/react-query";
import { cancel, resume, type ApiEnvelope, type CancelablePromise } from "../../../lib/api";
import { billingKeys } from "../../../lib/billing";
import { error as showError, success as showSuccess } from "../../../ui/foundations/toastStore";

interface Step {
  send(): CancelablePromise<ApiEnvelope<unknown>>;
  done: string;
  failed: string;
}

const CANCEL: Step = { send: () => cancel(), done: "Your plan will end at the close of this billing period.", failed: "Could not cancel your plan. Please try again." };
const RESUME: Step = { send: () => resume(), done: "Your subscription will renew as usual.", failed: "Could not resume your plan. Please try again." };

function useSubscriptionStep(step: Step): { run(): Promise<boolean>; isPending: boolean } {
  const client = useQueryClient();
  const [pending, setPending] = useState(false);
  const running = useRef(false);
  const run = async () => {
    if (running.current) return false;
    running.current = true;
    setPending(true);
    try {
      const reply = await step.send();
      if (!reply?.success) throw new Error(reply?.message);
      await client.invalidateQueries({ queryKey: billingKeys.overview });
      showSuccess(step.done);
      return true;
    } catch {
      showError(step.failed);
      return false;
    } finally {
      running.current = false;
      setPending(false);
    }
  };
  return { run, isPending: pending };
}

export const useCancelPlan = () => useSubscriptionStep(CANCEL);
export const useResumePlan = () => useSubscriptionStep(RESUME);
