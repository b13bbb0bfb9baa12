// Settings › Billing & plans: the plan, the calling balance, the card on file and the invoices.
import { useContext } from "react";
import { useBillingOverview } from "../../../lib/billing";
import { SettingsPlaceContext } from "../../../lib/settings";
import { PageHeader, usePlaceCrumbs } from "../../../ui/settings";
import { BalanceSection } from "./BalanceSection";
import { InvoicesSection } from "./InvoicesSection";
import { PaymentSection } from "./PaymentSection";
import { PlanSection } from "./PlanSection";

const CRUMBS = [{ label: "Workspace" }, { label: "Billing & plans" }];

export function BillingPage({ onAdjustPlan }: { onAdjustPlan?: () => void }) {
  const overview = useBillingOverview();
  const place = useContext(SettingsPlaceContext);
  const crumbs = usePlaceCrumbs(CRUMBS);
  const adjust = onAdjustPlan ?? (() => place?.navigate.openDialog({ kind: "adjust-plan" }));
  return (
    <div className="flex w-full max-w-[880px] flex-col gap-6 px-6 py-6 max-sm:px-4" data-billing-page="">
      <PageHeader crumbs={crumbs} title="Billing & plans" description="Your plan, calling balance, and what they cost." />
      <div className="flex flex-col divide-y divide-line">
        <PlanSection overview={overview} onAdjustPlan={adjust} />
        <BalanceSection planName={overview.plan?.name ?? null} />
        <PaymentSection overview={overview} />
        <InvoicesSection overview={overview} />
      </div>
    </div>
  );
}
