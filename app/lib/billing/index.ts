// The team's billing: plan, card, invoices and balance, and the payment
// provider's pages every payment is made on.
export { billingKeys, balanceSeedKey } from "./keys";
export { formatBalanceAmount, formatBillingDate, formatCents, formatResetDate, formatUsd } from "./format";
export { overviewView } from "./overviewView";
export type { BillingInterval, InvoiceView, OverviewView, PaymentMethodView, PlanSummary, Subscription } from "./overviewView";
export { FINISH_IN_BROWSER, finishProviderStep, followProviderAddress, providerAddress, providerNavigation } from "./providerAddress";
export type { FollowDeps, FollowOutcome } from "./providerAddress";
export { billingOverviewQuery, useBillingOverview } from "./useBillingOverview";
export type { BillingOverview } from "./useBillingOverview";
export { CARD_PAGE_FAILED, useUpdateCard } from "./useUpdateCard";
export type { UpdateCard } from "./useUpdateCard";
export { addedUsd, availableUsd, balanceExplanation, creditCaption, includedCredit, includedLabel } from "./balance";
export type { BalanceFacts, IncludedCredit } from "./balance";
export { useBalance } from "./useBalance";
export type { BalanceView } from "./useBalance";
