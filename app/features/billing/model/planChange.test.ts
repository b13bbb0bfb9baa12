import { describe, expect, it } from "vitest";
import { confirmationBody, confirmationLine, confirmationTitle, type PendingChoice } from "./planChange";
import { topUpAmount, topUpProblem } from "./topUp";

const choice = (over: Partial<PendingChoice> = {}): PendingChoice => ({ planId: "pro", planName: "Pro", interval: "year", ctaPrice: "$588 / year", isCurrentPlan: true, ...over });

describe("the plan change's confirmation", () => {
  it.each([
    [choice(), "Switch to yearly billing?", "Pro · yearly — $588 / year"],
    [choice({ interval: "month", ctaPrice: "$59 / month" }), "Switch to monthly billing?", "Pro · monthly — $59 / month"],
    [choice({ planName: "Business", isCurrentPlan: false, ctaPrice: "—" }), "Switch to Business?", "Business · yearly — —"],
  ])("%j", (c, title, line) => {
    expect(confirmationTitle(c)).toBe(title);
    expect(confirmationLine(c)).toBe(line);
  });

  it.each([
    ["running", true, undefined, { kind: "loading" }],
    ["failed", true, null, { kind: "text", headline: null, detail: "We couldn't price this change up front. You can still switch — the difference is charged to your card." }],
    ["a credit", true, { due_today_usd: 0, subtotal_usd: -12.5 }, { kind: "text", headline: "$12.50 is credited to your account", detail: "Nothing is charged today. The credit comes off your next invoice, and the new plan starts immediately." }],
    ["covered by credit", true, { due_today_usd: 0, subtotal_usd: 8 }, { kind: "text", headline: "Nothing to pay today", detail: "This change costs $8.00, covered in full by your account credit. The new plan starts immediately." }],
    ["a charge", true, { due_today_usd: "46.2", subtotal_usd: "46.2" }, { kind: "text", headline: "You'll be charged $46.20 today", detail: "Unused time on your current plan is credited against it, and the new plan starts immediately." }],
    ["nothing at all", true, { due_today_usd: 0, subtotal_usd: 0 }, { kind: "text", headline: "You'll be charged $0.00 today", detail: "Unused time on your current plan is credited against it, and the new plan starts immediately." }],
    ["unreadable amounts", true, { due_today_usd: "soon" }, { kind: "text", headline: null, detail: "We couldn't price this change up front. You can still switch — the difference is charged to your card." }],
    ["not live", false, undefined, { kind: "text", headline: null, detail: "We'll take you to Stripe to enter your card and start the subscription." }],
  ] as const)("%s", (_name, live, preview, body) => expect(confirmationBody(live, preview)).toEqual(body));
});

describe("the top-up amount", () => {
  it.each([
    ["25", 25, null],
    ["5", 5, null],
    ["500", 500, null],
    ["12.5", 12.5, null],
    ["4", null, "Enter an amount between $5 and $500."],
    ["4.99", null, "Enter an amount between $5 and $500."],
    ["500.01", null, "Enter an amount between $5 and $500."],
    ["-25", null, "Enter an amount between $5 and $500."],
    ["abc", null, "Enter an amount between $5 and $500."],
    ["Infinity", null, "Enter an amount between $5 and $500."],
    ["", null, null],
    ["  ", null, null],
  ])("%j", (typed, amount, problem) => {
    expect(topUpAmount(typed)).toBe(amount);
    expect(topUpProblem(typed)).toBe(problem);
  });
});
