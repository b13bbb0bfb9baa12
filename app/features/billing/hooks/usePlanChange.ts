// Choosing a plan card's action: the pending choice, its priced preview and
// applying it (a change of the live plan, or the provider's checkout).
import { useEffect, useRef, useState } from "react";
import { useQueryClient } from "@tanstack/react-query";
import { apiErrorMessage, changePlan, checkout, previewPlan } from "../../../lib/api";
import { billingKeys, finishProviderStep, type Subscription } from "../../../lib/billing";
import { error as showError, success as showSuccess } from "../../../ui/foundations/toastStore";
import type { PendingChoice, PlanPreview } from "../model/planChange";
import type { PlanCardModel } from "../model/plans";

export const PLAN_CHANGE_FAILED = "Could not change plan";

const choiceKey = (c: PendingChoice) => `${c.planId}:${c.interval}`;

export interface PlanChange {
  pending: PendingChoice | null;
  choose(card: PlanCardModel): void;
  /** Drops the pending choice: back to the chooser. */
  drop(): void;
  /** The preview of exactly the pending choice: undefined until settled, null when it failed. */
  preview: PlanPreview | null | undefined;
  /** Answers true when the chooser closes. */
  apply(): Promise<boolean>;
  isApplying: boolean;
}

export function usePlanChange(subscription: Subscription): PlanChange {
  const client = useQueryClient();
  const [pending, setPending] = useState<PendingChoice | null>(null);
  const [settled, setSettled] = useState<{ key: string; preview: PlanPreview | null } | null>(null);
  const [applying, setApplying] = useState(false);
  const running = useRef(false);
  const live = subscription.isLive;
  const key = pending ? choiceKey(pending) : null;

  useEffect(() => {
    setSettled(null);
    if (!pending || !live) return;
    let current = true;
    const request = previewPlan<PlanPreview>({ plan_id: pending.planId, interval: pending.interval });
    request.then(
      (reply) => current && setSettled({ key: choiceKey(pending), preview: reply?.success && reply.data ? reply.data : null }),
      () => current && setSettled({ key: choiceKey(pending), preview: null }),
    );
    return () => {
      current = false;
    };
    // The choice's key names it whole; a new object for the same choice does not price it again.
  }, [key, live]);

  const apply = async (): Promise<boolean> => {
    if (!pending || running.current) return false;
    running.current = true;
    setApplying(true);
    const body = { plan_id: pending.planId, interval: pending.interval };
    try {
      const reply = live ? await changePlan<unknown>(body) : await checkout<{ url?: unknown }>(body);
      if (!reply?.success) throw new Error(reply?.message);
      await client.invalidateQueries({ queryKey: billingKeys.overview });
      if (live) {
        showSuccess("Plan changed");
      } else if (finishProviderStep((reply.data as { url?: unknown } | undefined)?.url, PLAN_CHANGE_FAILED) === "refused") {
        // Nothing was started: the choice stays for another try.
        return false;
      }
      setPending(null);
      return true;
    } catch (error) {
      showError(apiErrorMessage(error) ?? PLAN_CHANGE_FAILED);
      return false;
    } finally {
      running.current = false;
      setApplying(false);
    }
  };

  return {
    pending,
    choose: (card) => setPending({ planId: card.id, planName: card.name, interval: card.ctaInterval, ctaPrice: card.ctaPrice, isCurrentPlan: card.isCurrentPlan }),
    drop: () => setPending(null),
    preview: settled && settled.key === key ? settled.preview : undefined,
    apply,
    isApplying: applying,
  };
}
