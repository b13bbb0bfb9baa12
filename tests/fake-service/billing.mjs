// The stand-in's billing area: the team's balance with its included credit,
// the subscription, the card on file, invoices, the plan catalogue and its
// comparison, and the payment provider's hosted pages, served by the stand-in
// itself. Money never passes through the pages: a top-up, a checkout or a card
// change answers the address of a hosted page; its "Pay" applies the result,
// pushes the balance row and sends the browser back.
import { readFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { randomUUID } from "node:crypto";

const here = dirname(fileURLToPath(import.meta.url));
const RETURN_PAGE = join(here, "..", "..", "public", "app-return.html");

const DAY = 86_400_000;
const PAY_PATH = "/__billing/pay";
const PAY_DONE_PATH = "/__billing/pay/done";
const PAY_CANCEL_PATH = "/__billing/pay/cancel";
const INVOICE_PATH = "/__billing/invoice.pdf";
const RETURN_PATH = "/__billing/app-return.html";
const PLAN_STATES = new Set(["live", "ending", "yearly", "none"]);

const ok = (data) => [200, { success: true, data }];
const fail = (status, text, code) => [status, { success: false, message: text, errors: [{ code, title: text, detail: text }] }];
const isObject = (v) => typeof v === "object" && v !== null && !Array.isArray(v);
const copy = (v) => structuredClone(v);
const escapeHtml = (text) => String(text).replace(/[&<>"']/g, (c) => ({ "&": "&amp;", "<": "&lt;", ">": "&gt;", '"': "&quot;", "'": "&#39;" })[c]);

/** The first of the month after `now`, at 00:00 UTC: when included credit comes back. */
export function nextMonthStart(now) {
  return new Date(Date.UTC(now.getUTCFullYear(), now.getUTCMonth() + 1, 1)).toISOString();
}

/**
 * @param {{ fixtures: any, push: (message: any) => void, at: (offsetMs: number) => string, now?: () => Date, url?: () => string }} deps
 */
export function createBillingArea(deps) {
  const { fixtures, push, at, now = () => new Date(), url = () => "http://127.0.0.1" } = deps;
  const seed = fixtures.billing ?? {};
  const teamId = fixtures.account?.team?.id ?? "team_demo";
  let state;
  let frames = 0;

  function restore() {
    const credit = seed.balance?.included_credit;
    state = {
      balanceUsd: Number(seed.balance?.balance_usd ?? 0),
      credit: isObject(credit) ? { granted_usd: String(credit.granted_usd), left_usd: String(credit.left_usd), resets_at: credit.resets_at ?? nextMonthStart(now()) } : null,
      plan: seed.plans?.live ? { ...copy(seed.plans.live), current_period_end: at(20 * DAY) } : null,
      card: seed.card ? copy(seed.card) : null,
      invoices: (seed.invoices ?? []).map((i) => ({ id: i.id, created: at(-(i.days_ago ?? 0) * DAY), total_usd: i.total_usd, status: i.status, pdf: i.pdf !== false })),
      /** Hosted pages started: id → {kind, amount?, plan_id?, interval?, returnTo, state}. */
      sessions: new Map(),
      topUps: [],
      changes: [],
    };
  }
  restore();
  // Other areas ask whether a card is on file (a priced number wants one).
  deps.billingHasCard = () => state.card !== null;

  const money = (n) => (Math.round(n * 100) / 100).toFixed(2);
  const balancePayload = () => ({ balance_usd: money(state.balanceUsd), included_credit: state.credit ? copy(state.credit) : null });
  const balanceChange = () => ({ entity: "balance", change_type: "upsert", entity_id: teamId, payload: balancePayload() });
  const pushBalance = () =>
    push({ type: "history_sync_frame", cursor: `billing-${++frames}`, done: true, has_more: false, reset: false, changes: [balanceChange()] });

  const catalogue = () => seed.catalogue ?? [];
  const planById = (id) => catalogue().find((p) => p.id === id) ?? null;
  const live = () => state.plan !== null && state.plan.has_access === true;
  const validChoice = (body) => isObject(body) && planById(body.plan_id) !== null && (body.interval === "month" || body.interval === "year");

  const overview = () => ({
    plan: state.plan ? copy(state.plan) : { plan_id: null, plan_name: null, has_access: false },
    payment_method: state.card ? copy(state.card) : null,
    invoices: state.invoices.map((i) => ({
      id: i.id,
      created: i.created,
      total_usd: i.total_usd,
      status: i.status,
      ...(i.pdf ? { invoice_pdf: `${url()}${INVOICE_PATH}?id=${encodeURIComponent(i.id)}` } : {}),
    })),
  });

  /** Where the hosted page sends the browser back: the calling page's origin, or the return page for the shell's own scheme. */
  function returnBase(req) {
    const origin = req?.headers?.origin;
    if (typeof origin === "string" && /^https?:\/\/[^/]+$/.test(origin)) return `${origin}/`;
    return `${url()}${RETURN_PATH}`;
  }

  function startSession(kind, req, fields) {
    const id = `cs_${randomUUID().replaceAll("-", "").slice(0, 16)}`;
    state.sessions.set(id, { id, kind, returnTo: returnBase(req), state: "open", ...fields });
    return { id, url: `${url()}${PAY_PATH}?session=${id}` };
  }

  const handlers = {
    getTeamBalance: () => ok(balancePayload()),
    overview: () => ok(overview()),
    listPlans: () => ok(copy(catalogue())),
    teamPricing: () => ok(copy(seed.pricing ?? { feature_groups: [] })),
    previewPlan({ body, route }) {
      if (!validChoice(body)) return fail(400, route.errors[400], "invalid_request");
      const previews = seed.previews ?? {};
      return ok(copy(previews[`${body.plan_id}:${body.interval}`] ?? previews.default ?? { due_today_usd: 0, subtotal_usd: 0 }));
    },
    changePlan({ body, route }) {
      if (!validChoice(body)) return fail(400, route.errors[400], "invalid_request");
      if (!live()) return fail(400, "No active subscription", "no_subscription");
      const plan = planById(body.plan_id);
      if (!plan.is_purchasable) return fail(400, "This plan cannot be bought", "not_purchasable");
      state.plan = { ...state.plan, ...planFields(plan, body.interval), cancel_at_period_end: false };
      state.changes.push({ plan_id: plan.id, interval: body.interval });
      return ok(overview());
    },
    checkout({ body, route, req }) {
      if (!validChoice(body)) return fail(400, route.errors[400], "invalid_request");
      if (!planById(body.plan_id).is_purchasable) return fail(400, "This plan cannot be bought", "not_purchasable");
      return ok(startSession("checkout", req, { plan_id: body.plan_id, interval: body.interval }));
    },
    cancel({ route }) {
      if (!live()) return fail(404, route.errors[404], "not_found");
      state.plan.cancel_at_period_end = true;
      return ok(overview());
    },
    resume({ route }) {
      if (!live()) return fail(404, route.errors[404], "not_found");
      state.plan.cancel_at_period_end = false;
      return ok(overview());
    },
    paymentMethod({ route, req }) {
      if (!state.plan) return fail(404, route.errors[404], "not_found");
      return ok(startSession("card", req, {}));
    },
    topupBalance({ body, route, req }) {
      const text = isObject(body) ? body.amount_usd : undefined;
      const amount = typeof text === "string" && /^\d+(\.\d+)?$/.test(text.trim()) ? Number(text) : NaN;
      if (!(amount >= 5 && amount <= 500)) return fail(400, route.errors[400], "amount_out_of_range");
      return ok(startSession("topup", req, { amount }));
    },
  };

  function planFields(plan, interval) {
    const seats = state.plan?.seats ?? 3;
    const total = interval === "year" ? plan.team_total_yearly_usd : plan.team_total_monthly_usd;
    return { plan_id: plan.id, plan_name: plan.name, interval, total_usd: typeof total === "number" ? total : null, seats, has_access: true };
  }

  /** Applies a hosted page's payment; answers the query the browser returns with. */
  function pay(session) {
    session.state = "paid";
    if (session.kind === "topup") {
      state.balanceUsd += session.amount;
      state.topUps.push({ amount: session.amount, checkout: session.id });
      pushBalance();
      return `?balance_added=${money(session.amount)}&checkout=${session.id}`;
    }
    if (session.kind === "checkout") {
      const plan = planById(session.plan_id);
      state.plan = { ...planFields(plan, session.interval), cancel_at_period_end: false, current_period_end: new Date(now().getTime() + (session.interval === "year" ? 365 : 30) * DAY).toISOString() };
      if (!state.card) state.card = { brand: "visa", last4: "4242" };
      return `?checkout=${session.id}`;
    }
    state.card = { brand: "mastercard", last4: "4444" };
    return "";
  }

  function page(res, status, title, body) {
    const html = `<!doctype html><html lang="en"><head><meta charset="utf-8"><title>${escapeHtml(title)}</title>
<style>body{font:15px system-ui,sans-serif;background:#f6f9fc;color:#1a1f36;display:flex;justify-content:center;padding:48px}main{background:#fff;border-radius:12px;padding:32px;width:360px;box-shadow:0 2px 12px #0002}h1{font-size:20px;margin:0 0 8px}button,a.button{display:inline-block;margin-top:20px;margin-right:8px;padding:10px 18px;border-radius:8px;border:0;font:inherit;cursor:pointer;text-decoration:none}.pay{background:#635bff;color:#fff}.cancel{background:#e3e8ee;color:#1a1f36}</style></head>
<body><main>${body}</main></body></html>`;
    res.writeHead(status, { "Content-Type": "text/html; charset=utf-8", "Cache-Control": "no-store" });
    res.end(html);
  }

  function what(session) {
    if (session.kind === "topup") return `Add $${money(session.amount)} to your calling balance`;
    if (session.kind === "checkout") {
      const plan = planById(session.plan_id);
      return `Start ${plan?.name ?? "your plan"}, billed ${session.interval === "year" ? "yearly" : "monthly"}`;
    }
    return "Save a card for your subscription";
  }

  const sessionOf = (req) => state.sessions.get(new URL(req.url ?? "/", "http://127.0.0.1").searchParams.get("session") ?? "") ?? null;
  const redirect = (res, to) => {
    res.writeHead(303, { Location: to, "Cache-Control": "no-store" });
    res.end();
  };

  const files = {
    [PAY_PATH]: (req, res) => {
      const session = sessionOf(req);
      if (!session) return page(res, 404, "Checkout not found", "<h1>Checkout not found</h1><p>This payment page has expired.</p>");
      const id = escapeHtml(session.id);
      page(
        res,
        200,
        "Test checkout",
        `<h1>Test checkout</h1><p data-testid="what">${escapeHtml(what(session))}</p>
<form method="get" action="${PAY_DONE_PATH}" style="display:inline"><input type="hidden" name="session" value="${id}"><button class="pay" type="submit">Pay</button></form>
<form method="get" action="${PAY_CANCEL_PATH}" style="display:inline"><input type="hidden" name="session" value="${id}"><button class="cancel" type="submit">Cancel</button></form>`,
      );
    },
    [PAY_DONE_PATH]: (req, res) => {
      const session = sessionOf(req);
      if (!session || session.state !== "open") return page(res, 410, "Checkout closed", "<h1>Checkout closed</h1><p>This payment was already finished.</p>");
      redirect(res, session.returnTo + pay(session));
    },
    [PAY_CANCEL_PATH]: (req, res) => {
      const session = sessionOf(req);
      if (!session) return page(res, 404, "Checkout not found", "<h1>Checkout not found</h1>");
      if (session.state === "open") session.state = "cancelled";
      redirect(res, session.returnTo);
    },
    [RETURN_PATH]: (_req, res) => {
      let html;
      try {
        html = readFileSync(RETURN_PAGE);
      } catch {
        return page(res, 404, "Not found", "<h1>Not found</h1>");
      }
      res.writeHead(200, { "Content-Type": "text/html; charset=utf-8", "Cache-Control": "no-store" });
      res.end(html);
    },
    [INVOICE_PATH]: (req, res) => {
      const id = new URL(req.url ?? "/", "http://127.0.0.1").searchParams.get("id") ?? "";
      const invoice = state.invoices.find((i) => i.id === id && i.pdf);
      if (!invoice) {
        res.writeHead(404, { "Content-Type": "text/plain" });
        return res.end("No such invoice");
      }
      const text = `Invoice ${invoice.id}: $${money(invoice.total_usd)}`;
      const pdf = `%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj 2 0 obj<</Type/Pages/Kids[3 0 R]/Count 1>>endobj 3 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 300 100]/Contents 4 0 R/Resources<</Font<</F1<</Type/Font/Subtype/Type1/BaseFont/Helvetica>>>>>>>>endobj 4 0 obj<</Length ${text.length + 30}>>stream\nBT /F1 12 Tf 20 50 Td (${text}) Tj ET\nendstream endobj\ntrailer<</Root 1 0 R>>\n%%EOF\n`;
      res.writeHead(200, { "Content-Type": "application/pdf" });
      res.end(pdf);
    },
  };

  const control = {
    /**
     * Sets the team's billing: {balance_usd?, credit? ({granted_usd, left_usd, resets_at?} or null),
     * plan? ("live" | "ending" | "yearly" | "none"), card? (boolean)}; pushes the balance row.
     */
    "POST billing": (body) => {
      if (!isObject(body)) return [400, { error: "expected a JSON object" }];
      if ("balance_usd" in body) {
        const n = Number(body.balance_usd);
        if (!Number.isFinite(n)) return [400, { error: "balance_usd is a number" }];
        state.balanceUsd = n;
      }
      if ("credit" in body) {
        const c = body.credit;
        if (c !== null && !isObject(c)) return [400, { error: "credit is null or {granted_usd, left_usd, resets_at?}" }];
        state.credit = c === null ? null : { granted_usd: String(c.granted_usd ?? "0"), left_usd: String(c.left_usd ?? "0"), resets_at: c.resets_at ?? nextMonthStart(now()) };
      }
      if ("plan" in body) {
        if (!PLAN_STATES.has(body.plan)) return [400, { error: `plan is one of ${[...PLAN_STATES].join(", ")}` }];
        state.plan = body.plan === "none" ? null : { ...copy(seed.plans[body.plan]), current_period_end: at(20 * DAY) };
      }
      if ("card" in body) state.card = body.card ? copy(seed.card ?? { brand: "visa", last4: "4242" }) : null;
      pushBalance();
      return [200, { balance: balancePayload(), overview: overview() }];
    },
    "GET billing": () => [200, { balance: balancePayload(), overview: overview(), sessions: [...state.sessions.values()], topUps: state.topUps, changes: state.changes }],
  };

  return { handlers, control, files, seeds: () => [balanceChange()], reset: restore };
}
