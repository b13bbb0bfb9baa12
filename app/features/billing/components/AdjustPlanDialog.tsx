import { useState } from "react";
import { useBillingOverview, type BillingInterval, type Subscription } from "../../../lib/billing";
import { CloseButton } from "../../../ui/foundations/buttons";
import { OverlayDialog } from "../../../ui/foundations/OverlayDialog";
import { SegmentedControl } from "../../../ui/foundations/SegmentedControl";
import { usePlanChange } from "../hooks/usePlanChange";
import { usePlans } from "../hooks/usePlans";
import { usePricing } from "../hooks/usePricing";
import { intervalKey } from "../model/plans";
import { EnterpriseEntry } from "./EnterpriseEntry";
import { PlanCard } from "./PlanCard";
import { PlanChangeConfirm } from "./PlanChangeConfirm";
import { PlanComparison } from "./PlanComparison";

/**
 * The plan chooser, the settings dialog entry "adjust-plan". It opens once
 * the overview has loaded and starts afresh whenever the subscription's
 * interval changes.
 */
export function AdjustPlanDialog({ onClose }: { onClose: () => void }) {
  const overview = useBillingOverview();
  if (overview.isLoading) return null;
  return <PlanChooser key={overview.subscription.interval ?? "none"} subscription={overview.subscription} onClose={onClose} />;
}

function PlanChooser({ subscription, onClose }: { subscription: Subscription; onClose: () => void }) {
  const [shown, setShown] = useState<BillingInterval>(subscription.interval === "year" ? "year" : "month");
  const plans = usePlans(shown, subscription);
  const { groups } = usePricing();
  const change = usePlanChange(subscription);
  const interval = intervalKey(shown);
  const close = () => {
    change.drop();
    onClose();
  };
  return (
    <>
      <OverlayDialog open onOpenChange={(next) => !next && !change.isApplying && close()} variant="overlay" level="dialog" label="Adjust your plan">
        <div className="relative flex min-h-0 flex-1 flex-col">
          <div className="absolute top-3 right-3 z-[2]">
            <CloseButton size={28} onClick={close} />
          </div>
          <div className="flex min-h-0 flex-1 flex-col gap-6 overflow-y-auto px-5 py-8 sm:px-10" data-chooser-scroll="">
            <header className="flex flex-col items-center gap-3 text-center">
              <h2 className="text-[24px] leading-[30px] font-semibold">Adjust your plan</h2>
              <SegmentedControl
                ariaLabel="Billing interval"
                value={shown}
                onChange={setShown}
                options={[
                  { value: "month", label: "Monthly" },
                  { value: "year", label: "Yearly", badge: plans.bestYearlyDiscount > 0 ? `Save ${plans.bestYearlyDiscount}%` : undefined },
                ]}
              />
              <p className="text-[12px] text-fg-muted">All prices in USD, per user, per month. Taxes added at checkout.</p>
            </header>
            {plans.isLoading ? (
              <p className="text-center text-[13px] text-fg-muted">Loading plans…</p>
            ) : (
              <>
                <div className="flex flex-col gap-4 lg:flex-row lg:items-stretch">
                  {plans.cards.map((card) => (
                    <PlanCard key={card.id} card={card} interval={interval} onChoose={change.choose} />
                  ))}
                </div>
                {plans.enterprise && <EnterpriseEntry entry={plans.enterprise} />}
                {plans.cards.length > 0 && <PlanComparison groups={groups} cards={plans.cards} interval={interval} onChoose={change.choose} />}
              </>
            )}
          </div>
        </div>
      </OverlayDialog>
      <PlanChangeConfirm change={change} isLive={subscription.isLive} onApplied={onClose} />
    </>
  );
}
