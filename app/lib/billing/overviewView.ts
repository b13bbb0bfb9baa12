// What the billing overview's reply reads as on screen.
import { formatBillingDate, formatUsd } from "./format";

export type BillingInterval = "month" | "year";

export interface PlanSummary {
  name: string;
  /** "Monthly", "Yearly", or empty for an interval the pages do not know. */
  interval: string;
  /** "$59 / month · 3 users", or null when the service gave no total. */
  cost: string | null;
  renewal: string;
}

export interface PaymentMethodView {
  /** "Visa **** 4242" */
  label: string;
}

export interface InvoiceView {
  id: string;
  date: string;
  total: string;
  status: string;
  pdfUrl: string | null;
}

export interface Subscription {
  planId: string | null;
  interval: BillingInterval | null;
  /** The subscription gives access now. */
  isLive: boolean;
  cancelAtPeriodEnd: boolean;
  periodEnd: string;
}

export interface OverviewView {
  plan: PlanSummary | null;
  paymentMethod: PaymentMethodView | null;
  invoices: InvoiceView[];
  subscription: Subscription;
}

const isObject = (v: unknown): v is Record<string, unknown> => typeof v === "object" && v !== null && !Array.isArray(v);
const text = (v: unknown): string | null => (typeof v === "string" && v !== "" ? v : null);
const capitalised = (s: string) => (s ? s[0]!.toUpperCase() + s.slice(1) : s);
const intervalOf = (v: unknown): BillingInterval | null => (v === "month" || v === "year" ? v : null);

function planSummary(plan: Record<string, unknown>): PlanSummary | null {
  const name = text(plan.plan_name);
  if (name === null) return null;
  const interval = intervalOf(plan.interval);
  const total = plan.total_usd;
  const hasTotal = total !== undefined && total !== null;
  const seats = plan.seats;
  const date = formatBillingDate(plan.current_period_end);
  return {
    name,
    interval: interval === "month" ? "Monthly" : interval === "year" ? "Yearly" : "",
    cost: hasTotal ? `${formatUsd(total)} / ${interval === "year" ? "year" : "month"} · ${seats}${seats === 1 ? " user" : " users"}` : null,
    renewal: plan.cancel_at_period_end === true ? `Your subscription ends on ${date}` : `Your subscription will auto renew on ${date}`,
  };
}

function paymentMethod(card: unknown): PaymentMethodView | null {
  if (!isObject(card)) return null;
  const brand = typeof card.brand === "string" ? card.brand : "";
  return { label: `${capitalised(brand)} **** ${card.last4 ?? ""}` };
}

function invoice(row: Record<string, unknown>): InvoiceView {
  return {
    id: String(row.id ?? ""),
    date: formatBillingDate(row.created),
    total: formatUsd(row.total_usd),
    status: capitalised(typeof row.status === "string" ? row.status : ""),
    pdfUrl: text(row.invoice_pdf),
  };
}

/** The overview reply as the billing screens show it. */
export function overviewView(reply: unknown): OverviewView {
  const data = isObject(reply) ? reply : {};
  const plan = isObject(data.plan) ? data.plan : {};
  return {
    plan: planSummary(plan),
    paymentMethod: paymentMethod(data.payment_method),
    invoices: Array.isArray(data.invoices) ? data.invoices.filter(isObject).map(invoice) : [],
    subscription: {
      planId: text(plan.plan_id),
      interval: intervalOf(plan.interval),
      isLive: plan.has_access === true,
      cancelAtPeriodEnd: plan.cancel_at_period_end === true,
      periodEnd: formatBillingDate(plan.current_period_end),
    },
  };
}

export const emptyOverview: OverviewView = overviewView(null);
