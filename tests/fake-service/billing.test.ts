// @vitest-environment node
import { describe, expect, it } from "vitest";
import { createBillingArea, nextMonthStart } from "./billing.mjs";
import { loadFixtures } from "./fixtures.mjs";
import { readFileSync } from "node:fs";

const START = Date.parse("2026-03-31T12:00:00Z");
const SERVICE = "http://127.0.0.1:4555";
const routeList = JSON.parse(readFileSync(new URL("./routes.generated.json", import.meta.url), "utf8")) as Array<{ name: string }>;
const routes = Object.fromEntries(routeList.map((r) => [r.name, r]));

function area() {
  const pushed: any[] = [];
  const built = createBillingArea({
    fixtures: loadFixtures(),
    push: (m) => pushed.push(m),
    at: (ms) => new Date(START + ms).toISOString(),
    now: () => new Date(START),
    url: () => SERVICE,
  });
  const call = (name: string, body?: unknown, origin?: string) => built.handlers[name]!({ body, route: routes[name], req: { headers: origin ? { origin } : {} } });
  /** A GET of one of the area's own pages: status, Location and body. */
  const get = (address: string) => {
    const url = new URL(address, SERVICE);
    let status = 0;
    let headers: Record<string, string> = {};
    let body = "";
    built.files[url.pathname]!({ url: url.pathname + url.search }, { writeHead: (s: number, h: Record<string, string>) => ((status = s), (headers = h ?? {})), end: (b?: unknown) => (body = String(b ?? "")) });
    return { status, location: headers.Location, body };
  };
  return { ...built, pushed, call, get };
}

const lastBalance = (pushed: any[]) => pushed.at(-1).changes[0];

describe("billing area: reads", () => {
  it("the balance payload with the plan's included credit, and the same row in the first sync", () => {
    const { call, seeds } = area();
    const balance = { balance_usd: "25.00", included_credit: { granted_usd: "20.00", left_usd: "12.50", resets_at: "2026-04-01T00:00:00.000Z" } };
    expect(call("getTeamBalance")).toEqual([200, { success: true, data: balance }]);
    expect(seeds()).toEqual([{ entity: "balance", change_type: "upsert", entity_id: "team_demo", payload: balance }]);
  });

  it("the overview: a live monthly plan of 3 seats, a card and invoices, one without a PDF", () => {
    const [status, { data }] = area().call("overview");
    expect(status).toBe(200);
    expect(data.plan).toMatchObject({ plan_id: "plan_pro", plan_name: "Pro", interval: "month", seats: 3, has_access: true, cancel_at_period_end: false });
    expect(data.payment_method).toEqual({ brand: "visa", last4: "4242" });
    expect(data.invoices.map((i: any) => [i.id, "invoice_pdf" in i])).toEqual([["in_0003", true], ["in_0002", true], ["in_0001", false]]);
    expect(data.invoices[0].invoice_pdf).toBe(`${SERVICE}/__billing/invoice.pdf?id=in_0003`);
  });

  it("plans: flat and per seat, one not purchasable, an enterprise plan that is not self-serve", () => {
    const [, { data }] = area().call("listPlans");
    expect(data.map((p: any) => [p.name, p.is_self_serve, p.is_purchasable, p.price?.yearly.base_minor ?? null])).toEqual([
      ["Starter", true, true, 0],
      ["Pro", true, true, 4900],
      ["Business", true, true, 0],
      ["Pro Plus", true, false, 0],
      ["Enterprise", false, false, null],
    ]);
  });

  it("pricing keys its values by the plans' slugs", () => {
    const [, { data }] = area().call("teamPricing");
    const keys = new Set(data.feature_groups.flatMap((g: any) => g.features.flatMap((f: any) => Object.keys(f.values))));
    expect([...keys].sort()).toEqual(["business", "pro", "pro-plus", "starter"]);
  });

  it.each([
    [{ plan_id: "plan_starter", interval: "month" }, { due_today_usd: 0, subtotal_usd: -12.5 }],
    [{ plan_id: "plan_business", interval: "month" }, { due_today_usd: 0, subtotal_usd: 8 }],
    [{ plan_id: "plan_pro", interval: "year" }, { due_today_usd: 46.2, subtotal_usd: 46.2 }],
  ])("a preview of %j", (body, data) => expect(area().call("previewPlan", body)).toEqual([200, { success: true, data }]));

  it.each([[{ plan_id: "plan_none", interval: "month" }], [{ plan_id: "plan_pro", interval: "week" }], [undefined]])("a preview of %j is refused", (body) => {
    expect(area().call("previewPlan", body)[0]).toBe(400);
  });
});

describe("billing area: writes", () => {
  it("top-ups from 5 to 500 answer a hosted page; others 400", () => {
    const { call } = area();
    for (const amount of ["5", "25", "500", "12.50"]) expect(call("topupBalance", { amount_usd: amount })[1].data.url).toMatch(/^http:\/\/127\.0\.0\.1:4555\/__billing\/pay\?session=cs_\w+$/);
    for (const body of [{ amount_usd: "4.99" }, { amount_usd: "501" }, { amount_usd: "abc" }, { amount_usd: 25 }, {}, undefined]) expect(call("topupBalance", body)[0]).toBe(400);
  });

  it("cancel and resume want a live plan; the card page wants a subscription", () => {
    const { call, control } = area();
    expect(call("cancel")[1].data.plan.cancel_at_period_end).toBe(true);
    expect(call("resume")[1].data.plan.cancel_at_period_end).toBe(false);
    control["POST billing"]!({ plan: "none" });
    expect(call("cancel")[0]).toBe(404);
    expect(call("resume")[0]).toBe(404);
    expect(call("paymentMethod")).toEqual([404, expect.objectContaining({ errors: [expect.objectContaining({ detail: "No subscription" })] })]);
  });

  it("a plan change applies to the live plan; without one it is refused", () => {
    const { call, control } = area();
    expect(call("changePlan", { plan_id: "plan_pro", interval: "year" })[1].data.plan).toMatchObject({ interval: "year", total_usd: 588 });
    expect(call("changePlan", { plan_id: "plan_pro_plus", interval: "month" })[0]).toBe(400);
    control["POST billing"]!({ plan: "none" });
    expect(call("changePlan", { plan_id: "plan_pro", interval: "month" })[0]).toBe(400);
  });
});

describe("billing area: hosted pages", () => {
  it("Pay adds a top-up, pushes the balance and returns to the calling origin with the amount and checkout", () => {
    const { call, get, pushed } = area();
    const { url } = call("topupBalance", { amount_usd: "25" }, "http://127.0.0.1:5173")[1].data;
    const pagePart = get(url);
    expect(pagePart.status).toBe(200);
    expect(pagePart.body).toContain("Add $25.00 to your calling balance");
    const id = new URL(url).searchParams.get("session")!;
    const paid = get(`/__billing/pay/done?session=${id}`);
    expect(paid).toMatchObject({ status: 303, location: `http://127.0.0.1:5173/?balance_added=25.00&checkout=${id}` });
    expect(lastBalance(pushed).payload.balance_usd).toBe("50.00");
    expect(call("getTeamBalance")[1].data.balance_usd).toBe("50.00");
    // A page paid once does not pay again.
    expect(get(`/__billing/pay/done?session=${id}`).status).toBe(410);
    expect(pushed).toHaveLength(1);
  });

  it("an origin that is not http(s), such as the shell's, returns to the stand-in's return page", () => {
    const { call, get } = area();
    const { url } = call("topupBalance", { amount_usd: "10" }, "quillmere://localhost")[1].data;
    const id = new URL(url).searchParams.get("session")!;
    expect(get(`/__billing/pay/done?session=${id}`).location).toBe(`${SERVICE}/__billing/app-return.html?balance_added=10.00&checkout=${id}`);
    expect(get("/__billing/app-return.html").body).toContain("Back to Quillmere");
  });

  it("Cancel returns without the keys and changes nothing", () => {
    const { call, get, pushed } = area();
    const { url } = call("topupBalance", { amount_usd: "25" }, "http://127.0.0.1:5173")[1].data;
    const id = new URL(url).searchParams.get("session")!;
    expect(get(`/__billing/pay/cancel?session=${id}`)).toMatchObject({ status: 303, location: "http://127.0.0.1:5173/" });
    expect(get(`/__billing/pay/done?session=${id}`).status).toBe(410);
    expect(pushed).toHaveLength(0);
  });

  it("a checkout starts the plan; the card page saves a card", () => {
    const { call, get, control } = area();
    control["POST billing"]!({ plan: "none", card: false });
    const checkout = new URL(call("checkout", { plan_id: "plan_business", interval: "year" }, "http://127.0.0.1:5173")[1].data.url);
    const id = checkout.searchParams.get("session");
    expect(get(`/__billing/pay/done?session=${id}`).location).toBe(`http://127.0.0.1:5173/?checkout=${id}`);
    expect(call("overview")[1].data.plan).toMatchObject({ plan_id: "plan_business", interval: "year", has_access: true });
    const card = new URL(call("paymentMethod", undefined, "http://127.0.0.1:5173")[1].data.url);
    get(`/__billing/pay/done?session=${card.searchParams.get("session")}`);
    expect(call("overview")[1].data.payment_method).toEqual({ brand: "mastercard", last4: "4444" });
  });

  it("an unknown session and an invoice without PDF answer 404", () => {
    const { get } = area();
    expect(get("/__billing/pay?session=cs_nope").status).toBe(404);
    expect(get("/__billing/invoice.pdf?id=in_0001").status).toBe(404);
    expect(get("/__billing/invoice.pdf?id=in_0003").body).toMatch(/^%PDF-/);
  });
});

describe("billing area: control and reset", () => {
  it("sets balance, credit, plan and card, and pushes the row", () => {
    const { call, control, pushed } = area();
    const [status] = control["POST billing"]!({ balance_usd: -3, credit: { granted_usd: 20, left_usd: 0 }, plan: "ending", card: false });
    expect(status).toBe(200);
    expect(lastBalance(pushed)).toEqual({ entity: "balance", change_type: "upsert", entity_id: "team_demo", payload: { balance_usd: "-3.00", included_credit: { granted_usd: "20", left_usd: "0", resets_at: nextMonthStart(new Date(START)) } } });
    const { data } = call("overview")[1];
    expect([data.plan.cancel_at_period_end, data.payment_method]).toEqual([true, null]);
    control["POST billing"]!({ credit: null, plan: "none" });
    expect(lastBalance(pushed).payload.included_credit).toBeNull();
    expect(call("overview")[1].data.plan).toEqual({ plan_id: null, plan_name: null, has_access: false });
  });

  it.each([[{ plan: "weekly" }], [{ balance_usd: "lots" }], [{ credit: 5 }], [null]])("refuses %j", (body) => {
    expect(area().control["POST billing"]!(body)[0]).toBe(400);
  });

  it("reset restores the seeded account", () => {
    const { call, control, reset } = area();
    control["POST billing"]!({ balance_usd: 0, plan: "none", card: false });
    reset();
    expect(call("getTeamBalance")[1].data.balance_usd).toBe("25.00");
    expect(call("overview")[1].data.plan.plan_name).toBe("Pro");
  });

  it("the first of the next month in UTC, also from a month's last day", () => {
    expect(nextMonthStart(new Date("2026-03-31T23:30:00Z"))).toBe("2026-04-01T00:00:00.000Z");
    expect(nextMonthStart(new Date("2026-12-15T00:00:00Z"))).toBe("2027-01-01T00:00:00.000Z");
  });
});
