// The calling balance: what the team added and the plan's monthly included
// credit, and the texts the balance section shows for them.
import { formatBalanceAmount, formatResetDate } from "./format";

/** What the local balance row says. */
export interface BalanceFacts {
  balanceUsd: string | null;
  includedGrantedUsd: string | null;
  includedLeftUsd: string | null;
  includedResetsAt: number | null;
}

export interface IncludedCredit {
  grantedUsd: number;
  leftUsd: number;
  usedUsd: number;
  resetsAt: Date;
}

const asNumber = (value: unknown): number => (typeof value === "number" ? value : typeof value === "string" && value.trim() !== "" ? Number(value) : NaN);
const orZero = (n: number) => (Number.isFinite(n) ? n : 0);

/** The first day of the month after `now`, at 00:00 UTC. */
function nextMonthStart(now: Date): Date {
  return new Date(Date.UTC(now.getUTCFullYear(), now.getUTCMonth() + 1, 1));
}

/**
 * The plan's included credit, or null without one (no granted amount above
 * 0, or no reset time). Once the reset time has passed the credit has come
 * back in full until the next month's first day.
 */
export function includedCredit(facts: BalanceFacts | null, now: Date): IncludedCredit | null {
  if (!facts) return null;
  const granted = asNumber(facts.includedGrantedUsd);
  if (facts.includedGrantedUsd === null || facts.includedGrantedUsd === "" || !(granted > 0) || facts.includedResetsAt === null) return null;
  if (now.getTime() >= facts.includedResetsAt) return { grantedUsd: granted, leftUsd: granted, usedUsd: 0, resetsAt: nextMonthStart(now) };
  const left = Math.min(granted, Math.max(0, orZero(asNumber(facts.includedLeftUsd))));
  return { grantedUsd: granted, leftUsd: left, usedUsd: granted - left, resetsAt: new Date(facts.includedResetsAt) };
}

/** What the team added, as a number (0 when not a number). */
export const addedUsd = (facts: BalanceFacts): number => orZero(asNumber(facts.balanceUsd));

/** What calls can spend now: the added balance and what is left of the credit. */
export function availableUsd(facts: BalanceFacts, credit: IncludedCredit | null): number {
  return addedUsd(facts) + (credit?.leftUsd ?? 0);
}

export function includedLabel(planName: string | null | undefined): string {
  return planName ? `Included with ${planName}` : "Included with your plan";
}

export function creditCaption(credit: IncludedCredit): string {
  const back = `back to ${formatBalanceAmount(credit.grantedUsd)} on ${formatResetDate(credit.resetsAt)}`;
  return credit.leftUsd > 0 ? `${formatBalanceAmount(credit.usedUsd)} used this month · ${back}` : `Used up · ${back}`;
}

export function balanceExplanation(credit: IncludedCredit | null, balanceUsd: number): string {
  if (!credit) return "Covers call minutes and AI receptionist usage. Your plan and numbers are charged to your card.";
  const reset = formatResetDate(credit.resetsAt);
  if (credit.leftUsd > 0) return "Included credit is used first. What you add never expires.";
  if (balanceUsd > 0) return `Included credit is used up, so calls are now spending what you added. It comes back on ${reset}.`;
  return `Calls out and the AI receptionist are paused until you add balance or your credit comes back on ${reset}. Calls in still ring your team.`;
}
