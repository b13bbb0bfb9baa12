// The plan chooser's cards, prices and comparison, from the plan list and
// the subscription.
import { formatCents, formatUsd, type BillingInterval, type Subscription } from "../../../lib/billing";

export interface PricePair {
  base_minor: number;
  per_seat_minor: number;
}

export interface ListPrice {
  monthly: PricePair;
  yearly: PricePair;
  included_seats: number;
}

/** A row of the plan list as the service sends it. */
export interface Plan {
  id: string;
  name: string;
  tagline?: string | null;
  sort_order?: number;
  is_self_serve?: boolean;
  is_purchasable?: boolean;
  price?: ListPrice | null;
  team_total_monthly_usd?: number | string | null;
  team_total_yearly_usd?: number | string | null;
  yearly_discount_percent?: number | null;
  feature_bullets?: unknown[];
  plan_metadata?: { badge?: unknown; features_heading?: unknown; highlighted?: unknown; feature_badges?: unknown } | null;
  cta_label?: string | null;
}

export interface Bullet {
  label: string;
  badge: string | null;
}

export interface PlanCardModel {
  id: string;
  name: string;
  tagline: string;
  bullets: Bullet[];
  badge: string | null;
  featuresHeading: string | null;
  highlighted: boolean;
  listPrice: ListPrice | null;
  isCurrent: boolean;
  isCurrentPlan: boolean;
  isPurchasable: boolean;
  ctaLabel: string;
  ctaInterval: BillingInterval;
  ctaPrice: string;
  ctaDisabled: boolean;
}

export interface EnterpriseEntry {
  name: string;
  tagline: string;
  bullets: Bullet[];
  actionLabel: string;
}

export interface PlanChoices {
  cards: PlanCardModel[];
  enterprise: EnterpriseEntry | null;
  bestYearlyDiscount: number;
}

const textOrNull = (v: unknown): string | null => (typeof v === "string" ? v : null);
const sortKey = (p: Plan) => (typeof p.sort_order === "number" ? p.sort_order : 0);
const other = (interval: BillingInterval): BillingInterval => (interval === "month" ? "year" : "month");

/** Bullets are the text entries, each with the badge its text is given, when that is a text. */
function bullets(plan: Plan): Bullet[] {
  const badges = plan.plan_metadata?.feature_badges;
  const badgeOf = (label: string) => (typeof badges === "object" && badges !== null ? textOrNull((badges as Record<string, unknown>)[label]) : null);
  return (Array.isArray(plan.feature_bullets) ? plan.feature_bullets : []).filter((b): b is string => typeof b === "string").map((label) => ({ label, badge: badgeOf(label) }));
}

/** The label of a card's action. */
export function planCtaLabel(plan: Plan, currentPlan: Plan | null, subscription: Subscription, ctaInterval: BillingInterval): string {
  if (!plan.is_purchasable) return "Unavailable";
  if (subscription.isLive) {
    if (plan.id === subscription.planId) return ctaInterval === "year" ? "Switch to yearly" : "Switch to monthly";
    return currentPlan && sortKey(plan) < sortKey(currentPlan) ? "Downgrade" : "Upgrade";
  }
  return plan.cta_label ?? "";
}

function teamTotal(plan: Plan, interval: BillingInterval): string {
  const total = interval === "year" ? plan.team_total_yearly_usd : plan.team_total_monthly_usd;
  return total === undefined || total === null ? "—" : `${formatUsd(total)} / ${interval === "year" ? "year" : "month"}`;
}

/** The chooser's cards for the interval shown, its enterprise entry and the best yearly saving. */
export function planChoices(plans: readonly Plan[], shown: BillingInterval, subscription: Subscription): PlanChoices {
  const sorted = [...plans].sort((a, b) => sortKey(a) - sortKey(b));
  const currentPlan = sorted.find((p) => p.id === subscription.planId) ?? null;
  const cards = sorted
    .filter((p) => p.is_self_serve)
    .map((plan): PlanCardModel => {
      const meta = plan.plan_metadata ?? {};
      const isCurrentPlan = plan.id === subscription.planId;
      const isCurrent = isCurrentPlan && subscription.interval === shown;
      const ctaInterval = isCurrent ? other(shown) : shown;
      return {
        id: plan.id,
        name: plan.name,
        tagline: plan.tagline ?? "",
        bullets: bullets(plan),
        badge: isCurrent ? "Current plan" : textOrNull(meta.badge),
        featuresHeading: textOrNull(meta.features_heading),
        highlighted: subscription.isLive ? isCurrent : meta.highlighted === true,
        listPrice: plan.price ?? null,
        isCurrent,
        isCurrentPlan,
        isPurchasable: plan.is_purchasable === true,
        ctaLabel: planCtaLabel(plan, currentPlan, subscription, ctaInterval),
        ctaInterval,
        ctaPrice: teamTotal(plan, ctaInterval),
        ctaDisabled: plan.is_purchasable !== true,
      };
    });
  const enterprisePlan = sorted.find((p) => !p.is_self_serve) ?? null;
  const discounts = plans.map((p) => (typeof p.yearly_discount_percent === "number" ? p.yearly_discount_percent : 0));
  return {
    cards,
    enterprise: enterprisePlan && { name: enterprisePlan.name, tagline: enterprisePlan.tagline ?? "", bullets: bullets(enterprisePlan), actionLabel: enterprisePlan.cta_label ?? "" },
    bestYearlyDiscount: Math.max(0, ...discounts),
  };
}

export interface ListPriceTexts {
  amount: string;
  unit: string;
  note: string | null;
  short: string;
}

/** How a list price reads for the interval shown. */
export function listPriceTexts(price: ListPrice | null | undefined, interval: "monthly" | "yearly"): ListPriceTexts {
  if (!price) return { amount: "Let's talk", unit: "priced per team", note: null, short: "Priced per team" };
  const pair = price[interval];
  const flat = pair.base_minor > 0;
  const headline = flat ? pair.base_minor : pair.per_seat_minor;
  const amount = formatCents(headline);
  const billing = interval === "yearly" ? `Billed annually at ${formatCents(headline * 12)}` : "Billed monthly";
  return {
    amount,
    unit: flat ? `per month · ${price.included_seats} users included` : "per user / month",
    note: flat ? `${billing} · ${formatCents(pair.per_seat_minor)} per extra user` : billing,
    short: flat ? `${amount} per month` : `${amount} per user`,
  };
}

/** The key a plan's column has in the comparison: "Pro Plus" → "pro-plus". */
export function featureSlug(planName: string): string {
  return planName.toLowerCase().replace(/[^a-z0-9]/g, "-");
}

export interface PricingFeature {
  slug: string;
  name: string;
  description?: string | null;
  values?: Record<string, { kind?: unknown; label?: unknown } | null | undefined> | null;
}

export interface FeatureGroup {
  name: string;
  features: PricingFeature[];
}

export type ComparisonCell = { kind: "included" } | { kind: "text"; label: string } | { kind: "none" };

/** A comparison cell: a check mark, a label, or "—". */
export function comparisonCell(feature: PricingFeature, planName: string): ComparisonCell {
  const value = feature.values?.[featureSlug(planName)];
  if (value?.kind === "included") return { kind: "included" };
  if (value?.kind === "text" && typeof value.label === "string" && value.label !== "") return { kind: "text", label: value.label };
  return { kind: "none" };
}

export const intervalKey = (interval: BillingInterval): "monthly" | "yearly" => (interval === "year" ? "yearly" : "monthly");
