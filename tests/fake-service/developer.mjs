// What a workspace offers its own software: API keys, webhooks with their
// deliveries and signing secrets, and the consent an outside app asks for.
// A created key's token and a webhook's secret are answered, never logged.
import { randomBytes } from "node:crypto";
import { ownEntry } from "./http-util.mjs";

const ok = (data) => [200, { success: true, data }];
const fail = (status, text, code = "invalid_request") => [status, { success: false, message: text, errors: [{ code, title: text, detail: text }] }];
const copy = (value) => structuredClone(value);

const SCOPES = ["messages:read", "messages:write", "calls:read", "contacts:read", "contacts:write", "webhooks:read", "webhooks:write"];
const EVENTS = ["call.ringing", "call.answered", "call.completed", "call.missed", "call.voicemail.completed", "call.recording.completed", "call.transcript.completed", "call.summary.completed", "message.received", "message.delivered", "message.failed", "contact.created", "contact.updated", "contact.deleted"];
const DELIVERY_COUNT = 120;

/** Apps that may ask for consent, by where they send the user back; a client id from a link keys only these. */
const CLIENTS = new Map([
  ["app_demo", { client_name: "Ledger Sync", client_host: "ledger.example.com", redirect_to: "https://ledger.example.com/oauth/callback" }],
  ["app_loopback", { client_name: "Desk Script", client_host: "localhost", redirect_to: "http://127.0.0.1:{port}/cb" }],
  ["app_plainhttp", { client_name: "Old Portal", client_host: "portal.example.test", redirect_to: "http://portal.example.test/cb" }],
  ["app_scheme", { client_name: "Phone Helper", client_host: "helper.example.com", redirect_to: "helperapp://oauth/cb" }],
]);

export function createDeveloperArea({ fixtures, push = () => {}, now = () => new Date(), at = (ms) => new Date(Date.now() + ms).toISOString(), url = () => "http://127.0.0.1" }) {
  const teamId = fixtures.account?.user?.team_id ?? "team_demo";
  const stamp = () => now().toISOString();
  let keys, webhooks, deliveries, secrets, maxKeys, scopesListed, approvals, consentFail;
  let frames = 0;

  function restore() {
    keys = [
      { id: "key_live", name: "Zapier", masked: "qm_live_••••••••3f9a", scopes: ["messages:read", "messages:write"], last_used_at: at(-3 * 3600_000), revoked_at: null, created_at: at(-30 * 86_400_000) },
      { id: "key_revoked", name: "Old CRM sync", masked: "qm_live_••••••••b71c", scopes: ["contacts:read"], last_used_at: null, revoked_at: at(-5 * 86_400_000), created_at: at(-90 * 86_400_000) },
    ];
    const base = { team_id: teamId, last_sent_at: null, failing_since: null, failing_status: null, failing_error: null, disabled_at: null, disabled_reason: null };
    webhooks = [
      { ...base, id: "wh_new", name: "Fresh hook", url: "https://hooks.example.com/new", events: ["call.missed"], number_ids: null, health: "new", created_at: at(-60_000) },
      { ...base, id: "wh_delivering", name: "CRM", url: "https://crm.example.com/hooks/quillmere", events: ["call.ringing", "call.answered", "call.completed", "call.missed"], number_ids: null, health: "delivering", last_sent_at: at(-5 * 60_000), created_at: at(-20 * 86_400_000) },
      { ...base, id: "wh_failing", name: null, url: "https://automate.example.net/catch/123", events: ["message.received", "message.failed"], number_ids: ["pn_demo"], health: "failing", failing_since: at(-2 * 3600_000), failing_status: 502, failing_error: "Bad gateway", created_at: at(-10 * 86_400_000) },
      { ...base, id: "wh_stopped", name: "Legacy", url: "https://legacy.example.org/in", events: ["contact.created", "contact.updated", "contact.deleted"], number_ids: null, health: "stopped", disabled_at: at(-3 * 86_400_000), disabled_reason: "failing", created_at: at(-40 * 86_400_000) },
      { ...base, id: "wh_off", name: "Paused", url: "https://paused.example.com/h", events: ["call.completed"], number_ids: null, health: "off", disabled_at: at(-86_400_000), disabled_reason: "user", created_at: at(-15 * 86_400_000) },
    ].sort((a, b) => b.created_at.localeCompare(a.created_at));
    deliveries = { wh_delivering: [], wh_failing: [], wh_stopped: [], wh_off: [], wh_new: [] };
    for (let i = 0; i < DELIVERY_COUNT; i += 1) {
      const failed = i % 17 === 3;
      deliveries.wh_delivering.push({
        id: `dlv_${String(i).padStart(3, "0")}`,
        event: EVENTS[i % 4],
        status: failed ? "failed" : "delivered",
        attempts: failed ? 8 : 1,
        created_at: at(-(i + 1) * 20 * 60_000),
        response_status: failed ? 500 : 200,
        response_ms: 80 + (i % 9) * 11,
        last_error: failed ? "HTTP 500" : null,
        next_attempt_at: null,
      });
    }
    deliveries.wh_failing.push(
      { id: "dlv_f1", event: "message.received", status: "pending", attempts: 3, created_at: at(-30 * 60_000), response_status: 502, response_ms: 30_000, last_error: "bad gateway", next_attempt_at: at(20 * 60_000) },
      { id: "dlv_f2", event: "message.failed", status: "pending", attempts: 0, created_at: at(-60_000), response_status: null, response_ms: null, last_error: null, next_attempt_at: null },
    );
    deliveries.wh_stopped.push({ id: "dlv_s1", event: "contact.created", status: "failed", attempts: 1, created_at: at(-4 * 86_400_000), response_status: null, response_ms: null, last_error: "connection refused", next_attempt_at: null });
    secrets = Object.fromEntries(webhooks.map((w) => [w.id, newSecret()]));
    maxKeys = 2;
    scopesListed = true;
    approvals = [];
    consentFail = null;
  }
  restore();

  const hook = (id) => webhooks.find((w) => w.id === id) ?? null;
  const keyOf = (id) => keys.find((k) => k.id === id) ?? null;
  // An unknown webhook answers the most fitting status its operation has.
  const noHook = (route) => {
    const errors = route?.errors ?? { 404: "" };
    const status = 404 in errors ? 404 : 400 in errors ? 400 : 500;
    return fail(status, status === 500 ? "Internal server error" : "No such webhook in this team", "not_found");
  };
  const isOn = (w) => w.health !== "off" && w.health !== "stopped";
  const send = (changes) => push({ type: "history_sync_frame", cursor: `developer-${++frames}`, done: true, has_more: false, reset: false, changes });
  const pushHook = (w) => send([{ entity: "webhook", change_type: "upsert", entity_id: w.id, payload: copy(w) }]);
  const summary = ({ payload, ...d }) => copy(d);

  function addDelivery(w, event = "ping") {
    const d = { id: `dlv_${randomBytes(5).toString("hex")}`, event, status: "delivered", attempts: 1, created_at: stamp(), response_status: 200, response_ms: 64, last_error: null, next_attempt_at: null };
    (deliveries[w.id] ??= []).unshift(d);
    w.last_sent_at = d.created_at;
    if (w.health === "new") w.health = "delivering";
    pushHook(w);
    push({ type: "webhook_log_moved", webhook_id: w.id });
    return d;
  }

  function checkHook(body, partial) {
    if (!body || typeof body !== "object") return "Invalid request";
    if (!partial || "url" in body) {
      if (typeof body.url !== "string" || !/^https:\/\/[^\s/]+/.test(body.url)) return "The URL must start with https://";
    }
    if (!partial || "events" in body) {
      if (!Array.isArray(body.events) || body.events.length === 0 || body.events.some((e) => !EVENTS.includes(e))) return "Pick at least one known event";
    }
    if ("number_ids" in body && body.number_ids !== null && (!Array.isArray(body.number_ids) || body.number_ids.length === 0)) return "Pick at least one number, or all of them";
    return null;
  }

  const handlers = {
    listApiKeys: () => ok({ api_keys: copy(keys), ...(scopesListed ? { available_scopes: [...SCOPES] } : {}), max_keys: maxKeys }),
    createApiKey({ body }) {
      const name = typeof body?.name === "string" ? body.name.trim() : "";
      if (!name || name.length > 80) return fail(400, "Give the key a name of at most 80 characters");
      const scopes = body?.scopes;
      if (!Array.isArray(scopes) || scopes.length === 0) return fail(400, "Pick at least one scope");
      const unknown = scopes.find((s) => !SCOPES.includes(s) && !(typeof s === "string" && /^[a-z_]+:(read|write)$/.test(s)));
      if (unknown !== undefined) return fail(400, `Unknown scope ${String(unknown)}`);
      if (maxKeys > 0 && keys.filter((k) => !k.revoked_at).length >= maxKeys) return fail(400, `This workspace already has ${maxKeys} live keys. Revoke one first.`);
      const token = `qm_live_${randomBytes(18).toString("base64url")}`;
      const key = { id: `key_${randomBytes(4).toString("hex")}`, name, masked: `qm_live_••••••••${token.slice(-4)}`, scopes: [...scopes], last_used_at: null, revoked_at: null, created_at: stamp() };
      keys.push(key);
      // The token is answered this once and kept nowhere.
      return ok({ ...copy(key), token });
    },
    revokeApiKey({ params }) {
      const key = keyOf(params.key_id);
      if (!key || key.revoked_at) return fail(404, "No such live key in this team", "not_found");
      key.revoked_at = stamp();
      return ok(copy(key));
    },
    deleteApiKey({ params }) {
      const key = keyOf(params.key_id);
      if (!key) return fail(404, "No such key in this team", "not_found");
      if (!key.revoked_at) return fail(400, "The key is still live; revoke it first");
      keys = keys.filter((k) => k !== key);
      return ok(null);
    },
    listTeamWebhooks: () => ok({ webhooks: copy(webhooks), available_events: [...EVENTS] }),
    createTeamWebhook({ body }) {
      const problem = checkHook(body, false);
      if (problem) return fail(400, problem);
      const w = { id: `wh_${randomBytes(4).toString("hex")}`, team_id: teamId, name: body.name ?? null, url: body.url, events: [...body.events], number_ids: body.number_ids ?? null, health: "new", last_sent_at: null, failing_since: null, failing_status: null, failing_error: null, disabled_at: null, disabled_reason: null, created_at: stamp() };
      webhooks.unshift(w);
      secrets[w.id] = newSecret();
      deliveries[w.id] = [];
      pushHook(w);
      addDelivery(w);
      return ok(copy(w));
    },
    updateTeamWebhook({ route, params, body }) {
      const w = hook(params.webhook_id);
      if (!w) return noHook(route);
      const problem = checkHook(body, true);
      if (problem) return fail(400, problem);
      for (const key of ["name", "url", "events", "number_ids"]) if (key in body) w[key] = copy(body[key]);
      if ("enabled" in body) {
        if (body.enabled) Object.assign(w, { health: w.last_sent_at ? "delivering" : "new", disabled_at: null, disabled_reason: null, failing_since: null, failing_status: null, failing_error: null });
        else Object.assign(w, { health: "off", disabled_at: stamp(), disabled_reason: "user" });
      }
      pushHook(w);
      return ok(copy(w));
    },
    deleteTeamWebhook({ route, params }) {
      const w = hook(params.webhook_id);
      if (!w) return noHook(route);
      webhooks = webhooks.filter((x) => x !== w);
      delete secrets[w.id];
      send([{ entity: "webhook", change_type: "delete", entity_id: w.id, payload: null }]);
      return ok(copy(w));
    },
    testTeamWebhook({ route, params }) {
      const w = hook(params.webhook_id);
      if (!w) return noHook(route);
      if (!isOn(w)) return fail(400, "The webhook is off");
      return ok(summary(addDelivery(w)));
    },
    listTeamWebhookDeliveries({ params, url: u }) {
      const list = ownEntry(deliveries, params.webhook_id) ?? [];
      const limit = Math.max(1, Math.min(100, Number(u.searchParams.get("limit")) || 50));
      const from = Number(u.searchParams.get("cursor") ?? 0) || 0;
      const page = list.slice(from, from + limit).map(summary);
      return ok({ deliveries: page, next_cursor: from + limit < list.length ? String(from + limit) : null });
    },
    getTeamWebhookDelivery({ route, params }) {
      const d = (ownEntry(deliveries, params.webhook_id) ?? []).find((x) => x.id === params.delivery_id);
      if (!d) return noHook(route);
      return ok({ ...copy(d), payload: { type: d.event, timestamp: d.created_at, data: { id: `obj_${d.id}`, team_id: teamId } } });
    },
    retryTeamWebhookDelivery({ route, params }) {
      const w = hook(params.webhook_id);
      const d = (ownEntry(deliveries, params.webhook_id) ?? []).find((x) => x.id === params.delivery_id);
      if (!w || !d) return noHook(route);
      if (!isOn(w)) return fail(400, "The webhook is off");
      Object.assign(d, { status: "pending", next_attempt_at: stamp() });
      push({ type: "webhook_log_moved", webhook_id: w.id });
      return ok(summary(d));
    },
    revealTeamWebhookSecret({ route, params }) {
      if (!hook(params.webhook_id)) return noHook(route);
      return ok({ secret: ownEntry(secrets, params.webhook_id) });
    },
    rotateTeamWebhookSecret({ route, params }) {
      if (!hook(params.webhook_id)) return noHook(route);
      secrets[params.webhook_id] = newSecret();
      return ok({ secret: secrets[params.webhook_id] });
    },
    // The consent page's two requests (outside the operation table).
    getConsentDetails({ url: u }) {
      const client = CLIENTS.get(u.searchParams.get("client_id") ?? "");
      if (!client) return [400, { error: { message: "Unknown app" } }];
      const redirect = redirectFor(client, u.searchParams.get("redirect_uri"));
      return [200, { client_name: client.client_name, client_host: client.client_host, redirect_host: hostOf(redirect), scopes: (u.searchParams.get("scope") ?? "").split(/[\s+]+/).filter(Boolean) }];
    },
    approveConsent({ body }) {
      if (consentFail) {
        const f = consentFail;
        if (f.times !== undefined && --f.times <= 0) consentFail = null;
        return [f.status, { error: { message: f.message } }];
      }
      const client = CLIENTS.get(String(body?.client_id ?? ""));
      if (!client) return [400, { error: { message: "Unknown app" } }];
      approvals.push(copy(body));
      const target = new URL(redirectFor(client, body.redirect_uri));
      if (body.approved) target.searchParams.set("code", `code_${randomBytes(6).toString("hex")}`);
      else target.searchParams.set("error", "access_denied");
      if (body.state) target.searchParams.set("state", body.state);
      return [200, { redirect_to: target.toString() }];
    },
  };
  // The loopback client goes back to this service's own port.
  function redirectFor(client, asked) {
    const port = new URL(url()).port;
    return asked && client === CLIENTS.get("app_loopback") ? asked : client.redirect_to.replace("{port}", port);
  }

  const control = {
    /** How the key list answers: `max_keys`, and whether it names the available scopes. */
    "POST developer/keys"(body) {
      if (typeof body?.max_keys === "number") maxKeys = body.max_keys;
      if (typeof body?.scopes === "boolean") scopesListed = body.scopes;
      return [200, { max_keys: maxKeys, scopes: scopesListed }];
    },
    /** A delivery arrives at a webhook, as a test would send one. */
    "POST developer/delivery"(body) {
      const w = hook(body?.webhook_id);
      if (!w) return [404, { error: "no such webhook" }];
      return [200, { delivery: addDelivery(w, body.event ?? "ping") }];
    },
    /** The next approvals fail with this status and message. */
    "POST developer/consent-fail"(body) {
      consentFail = body?.status ? { status: body.status, message: body.message ?? "Something went wrong", times: body.times } : null;
      return [200, { ok: true }];
    },
    "GET developer": () => [200, { keys: copy(keys), webhooks: copy(webhooks), approvals: copy(approvals) }],
  };

  return {
    handlers,
    control,
    routes: [
      { name: "getConsentDetails", method: "GET", path: "/oauth/consent-details", query: ["client_id", "redirect_uri", "scope"], body: null, errors: { 400: "Unknown app", 401: "Unauthorized" }, token: true },
      { name: "approveConsent", method: "POST", path: "/oauth/approve", query: [], body: "json", errors: { 400: "Unknown app", 401: "Unauthorized" }, token: true },
    ],
    seeds: () => webhooks.map((w) => ({ entity: "webhook", change_type: "upsert", entity_id: w.id, payload: copy(w) })),
    reset: restore,
  };
}

function newSecret() {
  return `whsec_${randomBytes(24).toString("base64")}`;
}

function hostOf(address) {
  try {
    return new URL(address).host || address;
  } catch {
    return address;
  }
}
