import { useState } from "react";
import type { BillingOverview } from "../../../lib/billing";
import { ActionButton } from "../../../ui/foundations/buttons";
import { Menu, MenuItem } from "../../../ui/foundations/Menu";
import { Icon } from "../../../ui/icons/Icon";
import { useResumePlan } from "../hooks/useSubscriptionActions";
import { Bars } from "./Bars";
import { BillingSection } from "./BillingSection";
import { CancelPlanDialog } from "./CancelPlanDialog";

export function PlanSection({ overview, onAdjustPlan }: { overview: BillingOverview; onAdjustPlan: () => void }) {
  const { plan, subscription, isLoading } = overview;
  const resume = useResumePlan();
  const [cancelOpen, setCancelOpen] = useState(false);

  const action = isLoading ? (
    <Bars widths={["72px"]} />
  ) : plan ? (
    <Menu
      align="end"
      trigger={
        <ActionButton variant="secondary">
          Manage
          <Icon name="chevronDown" size={14} />
        </ActionButton>
      }
    >
      <MenuItem onSelect={onAdjustPlan}>Adjust plan</MenuItem>
      {subscription.cancelAtPeriodEnd ? (
        <MenuItem disabled={resume.isPending} onSelect={() => void resume.run()}>
          Resume subscription
        </MenuItem>
      ) : (
        <MenuItem tone="destructive" onSelect={() => setCancelOpen(true)}>
          Cancel plan
        </MenuItem>
      )}
    </Menu>
  ) : (
    <ActionButton variant="secondary" onClick={onAdjustPlan}>
      Choose a plan
    </ActionButton>
  );

  return (
    <BillingSection title="Plan" action={action}>
      {isLoading ? (
        <Bars count={3} />
      ) : plan ? (
        <div className="flex flex-col gap-1 text-[13px] leading-[18px]" data-plan="">
          <span className="flex items-center gap-2 font-medium">
            <span>{plan.name}</span>
            {plan.interval && (
              <>
                <span aria-hidden className="size-1 bg-fg-subtle" />
                <span className="text-fg-muted">{plan.interval}</span>
              </>
            )}
          </span>
          {plan.cost && <span className="text-fg-muted">{plan.cost}</span>}
          <span className="text-fg-muted">{plan.renewal}</span>
        </div>
      ) : (
        <span className="text-[13px] text-fg-muted">No active plan</span>
      )}
      <CancelPlanDialog open={cancelOpen} onOpenChange={setCancelOpen} periodEnd={subscription.periodEnd} />
    </BillingSection>
  );
}
