// Settings › Billing & plans and the plan chooser. Each loads when first opened.
import { lazy, Suspense } from "react";
import type { SettingsDialogScreens } from "../settings";

const BillingPageScreen = lazy(() => import("./components/BillingPage").then((m) => ({ default: m.BillingPage })));
const AdjustPlanDialogScreen = lazy(() => import("./components/AdjustPlanDialog").then((m) => ({ default: m.AdjustPlanDialog })));

export function BillingTab() {
  return (
    <Suspense fallback={<p className="p-6 text-[13px] text-fg-muted">Loading…</p>}>
      <BillingPageScreen />
    </Suspense>
  );
}

export const billingDialogs: SettingsDialogScreens = {
  "adjust-plan": (_entry, close) => (
    <Suspense fallback={null}>
      <AdjustPlanDialogScreen onClose={close} />
    </Suspense>
  ),
};
