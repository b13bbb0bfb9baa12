// The stand-in's pool of numbers for sale: pages of 20 by country (dial
// code), capability, digits and anchor, suggested countries +1, +44 and +49,
// one GB number included in the plan. A purchase takes an offer once (404
// for a taken one), asks for a card when the number is priced, and pushes
// the new number to the pages; with the concierge flow on, a number whose
// country still asks for something is held until it is checked. A number
// bought by an account of another team than the demo's is that team's, and
// is pushed to the buyer's pages only.
import { otherTeamAccountOfRequest } from "./accounts.mjs";

const ok = (data) => [200, { success: true, data }];
const fail = (status, text, code = "invalid_request") => [status, { success: false, message: text, errors: [{ code, title: text, detail: text }] }];
const copy = (v) => structuredClone(v);
const PAGE = 20;
const COUNTRIES = [
  { dial: "+1", iso: "US", name: "United States", monthly: "1.50", upfront: "1.50", capability: ["call", "sms"] },
  { dial: "+44", iso: "GB", name: "United Kingdom", monthly: "2.00", upfront: "2.00", capability: ["call", "sms"] },
  { dial: "+49", iso: "DE", name: "Germany", monthly: "3.00", upfront: "3.00", capability: ["call"] },
];
const isoOfDial = (e164) => COUNTRIES.find((c) => e164.startsWith(c.dial))?.iso ?? null;

/** The pool as laid out at the start: US numbers in 415 and 212, London and Berlin numbers. */
function startingOffers() {
  const offers = [];
  for (let i = 0; i < 45; i += 1) offers.push({ id: `off_us_${i}`, e164: `+1${i % 2 ? "212" : "415"}555${String(1000 + i).padStart(4, "0")}`, country: COUNTRIES[0] });
  for (let i = 0; i < 25; i += 1) offers.push({ id: `off_gb_${i}`, e164: `+44207946${String(100 + i).padStart(4, "0")}`, country: COUNTRIES[1] });
  for (let i = 0; i < 8; i += 1) offers.push({ id: `off_de_${i}`, e164: `+49301234${String(500 + i).padStart(4, "0")}`, country: COUNTRIES[2] });
  return offers.map((o, i) => ({
    id: o.id,
    e164: o.e164,
    // Every third GB number takes calls only.
    capability: o.country.iso === "GB" && i % 3 === 0 ? ["call"] : [...o.country.capability],
    monthly_price_usd: o.country.monthly,
    upfront_price_usd: o.country.upfront,
  }));
}

/**
 * @param {{ fixtures: any, push: (m: any, audience?: { userId: string }) => void, now: () => Date, hasCard: () => boolean, checkOf: (iso: string, type: string) => any }} deps
 */
export function createPool({ fixtures, push, now, hasCard, checkOf }) {
  const teamId = fixtures.account?.team?.id ?? "team_demo";
  const fresh = () => ({ offers: startingOffers(), taken: new Set(), included: { country: "GB", remaining: 1 }, bought: [], frames: 0 });
  let state = fresh();
  const flag = (name) => Boolean(fixtures.answers?.runtimeConfigHandler?.config?.[name]);

  function listAvailablePool({ url }) {
    const q = url.searchParams;
    const dial = q.get("country_code") ?? "";
    const contains = (q.get("contains") ?? "").replace(/\D/g, "");
    const wanted = (q.get("capability") ?? "").split(",").filter(Boolean);
    const limit = Math.min(Number(q.get("limit")) || PAGE, 100);
    const anchor = Number(q.get("anchor") ?? 0) || 0;
    const matching = state.offers.filter(
      (o) =>
        !state.taken.has(o.id) &&
        (dial === "" ? o.e164.startsWith("+1") : o.e164.startsWith(dial) && isoOfDial(o.e164) === COUNTRIES.find((c) => c.dial === dial)?.iso) &&
        (contains === "" || o.e164.slice(1).includes(contains)) &&
        wanted.every((c) => o.capability.includes(c)),
    );
    const page = matching.slice(anchor, anchor + limit);
    const more = anchor + limit < matching.length;
    return ok({
      numbers: copy(page),
      has_more: more,
      next_anchor: more ? String(anchor + limit) : null,
      suggested_countries: COUNTRIES.map((c) => ({ country_code: c.dial, country_name: c.name })),
      included: state.included.remaining > 0 ? { ...state.included } : null,
    });
  }

  function purchasePoolNumber(ctx) {
    const { body } = ctx;
    const buyer = otherTeamAccountOfRequest(fixtures, ctx);
    const offer = state.offers.find((o) => o.id === body?.id);
    if (!offer || state.taken.has(offer.id)) return fail(404, "That number is no longer available", "not_found");
    const iso = isoOfDial(offer.e164);
    const included = state.included.remaining > 0 && iso === state.included.country;
    if (!included && !hasCard()) return fail(400, "Add a card to buy this number", "payment_required");
    const check = iso ? checkOf(iso, "local") : null;
    const concierge = !flag("enable_compliance_m2") && flag("enable_compliance_m1");
    const held = concierge && check && check.known && !check.satisfied;
    state.taken.add(offer.id);
    if (included) state.included.remaining -= 1;
    const created = now().toISOString();
    const number = {
      id: `pn_bought_${offer.id}`,
      team_id: buyer ? buyer.team.id : teamId,
      phone_number: offer.e164,
      name: null,
      emoji: null,
      channel: "voice",
      state: held ? "awaiting_compliance" : "active",
      status: true,
      sms_status: offer.capability.includes("sms") ? "supported" : "unsupported",
      auto_call_recording: false,
      ring_strategy: "simultaneous",
      users: [],
      ring_targets: [],
      created_at: created,
      updated_at: created,
    };
    fixtures.phoneNumbers ??= [];
    fixtures.phoneNumbers.push(number);
    // A new line starts always open, in its country's zone (the numbers area's reset drops it again).
    fixtures.businessHours ??= [];
    const zone = { GB: "tz_london", DE: "tz_berlin" }[iso] ?? "tz_eastern";
    const closed = (day) => ({ day_of_week: day, closed_all_day: true, from_time: null, to_time: null });
    fixtures.businessHours.push({
      id: `bh_${number.id}`,
      phone_number_id: number.id,
      enabled: false,
      timezone_id: zone,
      days: ["Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"].map(closed),
      out_of_hours_action: { type: "voicemail", voicemail_id: null },
      created_at: created,
      updated_at: created,
    });
    state.bought.push(number);
    push(
      { type: "history_sync_frame", cursor: `pool-${++state.frames}`, done: true, has_more: false, reset: false, changes: [{ entity: "phone_number", change_type: "upsert", entity_id: number.id, payload: copy(number) }] },
      buyer ? { userId: buyer.user.id } : undefined,
    );
    return ok({
      phone_number_id: number.id,
      phone_number: number.phone_number,
      capability: [...offer.capability],
      state: number.state,
      charged_usd: included ? "0.00" : offer.upfront_price_usd,
      monthly_price_usd: included ? "0.00" : offer.monthly_price_usd,
      created_at: created,
    });
  }

  return {
    handlers: { listAvailablePool, purchasePoolNumber },
    offer: (id) => state.offers.find((o) => o.id === id) ?? null,
    isoOf: isoOfDial,
    reset() {
      // The bought numbers leave the shared list before the numbers area restores it.
      if (fixtures.phoneNumbers) fixtures.phoneNumbers = fixtures.phoneNumbers.filter((n) => !state.bought.includes(n));
      state = fresh();
    },
  };
}
