import { describe, expect, it } from "vitest";
import type { Subscription } from "../../../lib/billing";
import { comparisonCell, featureSlug, listPriceTexts, planChoices, type Plan } from "./plans";

const plan = (over: Partial<Plan> & { id: string; name: string }): Plan => ({
  sort_order: 1,
  is_self_serve: true,
  is_purchasable: true,
  price: null,
  team_total_monthly_usd: 45,
  team_total_yearly_usd: 432,
  cta_label: `Start with ${over.name}`,
  ...over,
});

const PLANS: Plan[] = [
  plan({ id: "pro", name: "Pro", sort_order: 2, yearly_discount_percent: 17, team_total_monthly_usd: 59, team_total_yearly_usd: 588, plan_metadata: { badge: "Most popular", highlighted: true, features_heading: "Everything, plus", feature_badges: { "AI receptionist": "New" } }, feature_bullets: ["Call queues", "AI receptionist", 7, null] }),
  plan({ id: "starter", name: "Starter", sort_order: 1, yearly_discount_percent: 20 }),
  plan({ id: "business", name: "Business", sort_order: 3, plan_metadata: { badge: 3, highlighted: "yes" }, team_total_yearly_usd: null }),
  plan({ id: "legacy", name: "Pro Plus", sort_order: 4, is_purchasable: false }),
  plan({ id: "enterprise", name: "Enterprise", sort_order: 9, is_self_serve: false, is_purchasable: false, cta_label: "Talk to sales", tagline: "For big teams", feature_bullets: ["SIP trunks"] }),
  plan({ id: "enterprise2", name: "Later", sort_order: 10, is_self_serve: false }),
];

const sub = (over: Partial<Subscription> = {}): Subscription => ({ planId: "pro", interval: "month", isLive: true, cancelAtPeriodEnd: false, periodEnd: "April 20, 2026", ...over });
const card = (shown: "month" | "year", s: Subscription, id: string) => planChoices(PLANS, shown, s).cards.find((c) => c.id === id)!;

describe("plan cards", () => {
  it("self-serve plans in sort order, the first other one as the enterprise entry", () => {
    const choices = planChoices(PLANS, "month", sub());
    expect(choices.cards.map((c) => c.id)).toEqual(["starter", "pro", "business", "legacy"]);
    expect(choices.enterprise).toEqual({ name: "Enterprise", tagline: "For big teams", bullets: [{ label: "SIP trunks", badge: null }], actionLabel: "Talk to sales" });
    expect(choices.bestYearlyDiscount).toBe(20);
  });

  it.each<[string, "month" | "year", Subscription, string, Record<string, unknown>]>([
    ["the current plan on its own interval", "month", sub(), "pro", { isCurrent: true, isCurrentPlan: true, badge: "Current plan", highlighted: true, ctaLabel: "Switch to yearly", ctaInterval: "year", ctaPrice: "$588 / year" }],
    ["the current plan on the other interval", "year", sub(), "pro", { isCurrent: false, isCurrentPlan: true, badge: "Most popular", highlighted: false, ctaLabel: "Switch to yearly", ctaInterval: "year", ctaPrice: "$588 / year" }],
    ["a yearly subscription shown on Yearly", "year", sub({ interval: "year" }), "pro", { isCurrent: true, ctaLabel: "Switch to monthly", ctaInterval: "month", ctaPrice: "$59 / month" }],
    ["a lower plan", "month", sub(), "starter", { ctaLabel: "Downgrade", highlighted: false, ctaPrice: "$45 / month", badge: null }],
    ["a higher plan", "year", sub(), "business", { ctaLabel: "Upgrade", ctaPrice: "—", badge: null, highlighted: false }],
    ["not purchasable", "month", sub(), "legacy", { ctaLabel: "Unavailable", ctaDisabled: true, isPurchasable: false }],
    ["no live subscription: the plan's own label, highlighted as its metadata says", "month", sub({ isLive: false }), "pro", { ctaLabel: "Start with Pro", highlighted: true, isCurrent: true }],
    ["no live subscription, highlighted only when exactly true", "month", sub({ isLive: false, planId: null, interval: null }), "business", { ctaLabel: "Start with Business", highlighted: false }],
    ["not live, not purchasable", "month", sub({ isLive: false }), "legacy", { ctaLabel: "Unavailable", ctaDisabled: true }],
  ])("%s", (_name, shown, s, id, expected) => {
    expect(card(shown, s, id)).toMatchObject(expected);
  });

  it("bullets are the texts, with their badges; the heading only when a text", () => {
    expect(card("month", sub(), "pro")).toMatchObject({ featuresHeading: "Everything, plus", bullets: [{ label: "Call queues", badge: null }, { label: "AI receptionist", badge: "New" }] });
    expect(card("month", sub(), "starter")).toMatchObject({ featuresHeading: null, bullets: [] });
  });

  it("no plans, no discount, no enterprise", () => {
    expect(planChoices([], "month", sub())).toEqual({ cards: [], enterprise: null, bestYearlyDiscount: 0 });
  });
});

describe("listPriceTexts", () => {
  const flat = { monthly: { base_minor: 5900, per_seat_minor: 1900 }, yearly: { base_minor: 4900, per_seat_minor: 1500 }, included_seats: 3 };
  const perSeat = { monthly: { base_minor: 0, per_seat_minor: 1500 }, yearly: { base_minor: 0, per_seat_minor: 1250 }, included_seats: 1 };
  it.each([
    ["flat, yearly", flat, "yearly", { amount: "$49", unit: "per month · 3 users included", note: "Billed annually at $588 · $15 per extra user", short: "$49 per month" }],
    ["flat, monthly", flat, "monthly", { amount: "$59", unit: "per month · 3 users included", note: "Billed monthly · $19 per extra user", short: "$59 per month" }],
    ["per seat, yearly", perSeat, "yearly", { amount: "$12.50", unit: "per user / month", note: "Billed annually at $150", short: "$12.50 per user" }],
    ["per seat, monthly", perSeat, "monthly", { amount: "$15", unit: "per user / month", note: "Billed monthly", short: "$15 per user" }],
    ["none", null, "monthly", { amount: "Let's talk", unit: "priced per team", note: null, short: "Priced per team" }],
  ] as const)("%s", (_name, price, interval, texts) => expect(listPriceTexts(price, interval)).toEqual(texts));
});

describe("the comparison", () => {
  it.each([
    ["Pro Plus", "pro-plus"],
    ["Pro", "pro"],
    ["Team (2024)", "team--2024-"],
    ["Équipe", "-quipe"],
  ])("featureSlug(%j) = %j", (name, slug) => expect(featureSlug(name)).toBe(slug));

  const feature = { slug: "q", name: "Queues", values: { pro: { kind: "included" }, "pro-plus": { kind: "text", label: "5 queues" }, starter: { kind: "text" }, business: { kind: "excluded", label: "No" } } };
  it.each([
    ["Pro", { kind: "included" }],
    ["Pro Plus", { kind: "text", label: "5 queues" }],
    ["Starter", { kind: "none" }],
    ["Business", { kind: "none" }],
    ["Enterprise", { kind: "none" }],
  ])("%s", (name, cell) => expect(comparisonCell(feature, name)).toEqual(cell));
});
