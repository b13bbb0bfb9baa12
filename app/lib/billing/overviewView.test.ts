import { describe, expect, it } from "vitest";
import { overviewView } from "./overviewView";

const END = "2026-04-20T12:00:00Z";
const livePlan = { plan_id: "plan_pro", plan_name: "Pro", interval: "month", total_usd: 59, seats: 3, cancel_at_period_end: false, current_period_end: END, has_access: true };

describe("the overview as screens read it", () => {
  it("a live monthly plan of three seats with a card and invoices", () => {
    const view = overviewView({
      plan: livePlan,
      payment_method: { brand: "visa", last4: "4242" },
      invoices: [
        { id: "in_2", created: "2026-03-10T12:00:00Z", total_usd: 71.5, status: "paid", invoice_pdf: "https://example.test/in_2.pdf" },
        { id: "in_1", created: "2026-02-10T12:00:00Z", total_usd: 0, status: "void" },
      ],
    });
    expect(view.plan).toEqual({ name: "Pro", interval: "Monthly", cost: "$59 / month · 3 users", renewal: expect.stringMatching(/^Your subscription will auto renew on April 2[01], 2026$/) });
    expect(view.paymentMethod).toEqual({ label: "Visa **** 4242" });
    expect(view.invoices).toEqual([
      { id: "in_2", date: expect.stringMatching(/^March 1[01], 2026$/), total: "$71.50", status: "Paid", pdfUrl: "https://example.test/in_2.pdf" },
      { id: "in_1", date: expect.stringMatching(/^February 1[01], 2026$/), total: "$0", status: "Void", pdfUrl: null },
    ]);
    expect(view.subscription).toMatchObject({ planId: "plan_pro", interval: "month", isLive: true, cancelAtPeriodEnd: false });
  });

  it.each([
    ["a yearly plan of one seat", { ...livePlan, interval: "year", total_usd: 588, seats: 1 }, { interval: "Yearly", cost: "$588 / year · 1 user" }],
    ["an unknown interval", { ...livePlan, interval: "week" }, { interval: "", cost: "$59 / month · 3 users" }],
    ["no total", { ...livePlan, total_usd: undefined }, { cost: null }],
    ["a plan that ends", { ...livePlan, cancel_at_period_end: true }, { renewal: expect.stringMatching(/^Your subscription ends on April/) }],
    ["no period end", { ...livePlan, current_period_end: undefined }, { renewal: "Your subscription will auto renew on —" }],
  ])("%s", (_name, plan, summary) => {
    expect(overviewView({ plan }).plan).toMatchObject(summary);
  });

  it.each([
    ["no plan_name", { plan: { plan_id: "plan_pro", has_access: true } }],
    ["an empty plan_name", { plan: { plan_name: "" } }],
    ["no plan at all", {}],
    ["no reply", null],
  ])("%s: no plan summary", (_name, reply: Record<string, unknown> | null) => {
    const view = overviewView(reply);
    expect(view.plan).toBeNull();
    expect(view.invoices).toEqual([]);
    expect(view.paymentMethod).toBeNull();
    expect(view.subscription.isLive).toBe((reply?.plan as { has_access?: unknown } | undefined)?.has_access === true);
    expect(view.subscription.cancelAtPeriodEnd).toBe(false);
  });
});
