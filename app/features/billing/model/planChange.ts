// The confirmation of a plan change: its title, first line and body.
import type { BillingInterval } from "../../../lib/billing";

export interface PendingChoice {
  planId: string;
  planName: string;
  interval: BillingInterval;
  ctaPrice: string;
  /** The chosen plan is the one subscribed to (only the interval changes). */
  isCurrentPlan: boolean;
}

export interface PlanPreview {
  due_today_usd?: unknown;
  subtotal_usd?: unknown;
}

const word = (interval: BillingInterval) => (interval === "year" ? "yearly" : "monthly");
const dollars = (n: number) => `$${Math.abs(n).toFixed(2)}`;

export function confirmationTitle(choice: PendingChoice): string {
  return choice.isCurrentPlan ? `Switch to ${word(choice.interval)} billing?` : `Switch to ${choice.planName}?`;
}

export function confirmationLine(choice: PendingChoice): string {
  return `${choice.planName} · ${word(choice.interval)} — ${choice.ctaPrice}`;
}

export type ConfirmationBody =
  | { kind: "loading" }
  | { kind: "text"; headline: string | null; detail: string };

/**
 * The body: with a live subscription the priced change once the preview for
 * exactly this choice has settled (`preview` undefined while it runs, null
 * when it failed); without one, where the checkout goes.
 */
export function confirmationBody(isLive: boolean, preview: PlanPreview | null | undefined): ConfirmationBody {
  if (!isLive) return { kind: "text", headline: null, detail: "We'll take you to Stripe to enter your card and start the subscription." };
  if (preview === undefined) return { kind: "loading" };
  if (preview === null) return { kind: "text", headline: null, detail: "We couldn't price this change up front. You can still switch — the difference is charged to your card." };
  const due = Number(preview.due_today_usd);
  const sub = Number(preview.subtotal_usd);
  // A reply without readable amounts prices nothing: it reads as a failed preview.
  if (!Number.isFinite(due) || !Number.isFinite(sub) || preview.due_today_usd === null || preview.subtotal_usd === null) return confirmationBody(true, null);
  if (sub < 0) {
    return { kind: "text", headline: `${dollars(sub)} is credited to your account`, detail: "Nothing is charged today. The credit comes off your next invoice, and the new plan starts immediately." };
  }
  if (due === 0 && sub > 0) {
    return { kind: "text", headline: "Nothing to pay today", detail: `This change costs ${dollars(sub)}, covered in full by your account credit. The new plan starts immediately.` };
  }
  return { kind: "text", headline: `You'll be charged ${dollars(due)} today`, detail: "Unused time on your current plan is credited against it, and the new plan starts immediately." };
}
