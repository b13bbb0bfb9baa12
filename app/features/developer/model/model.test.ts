import { describe, expect, it } from "vitest";
import { HOSTILE_KEYS } from "../../../lib/lookup";
import { consentScopeLabel, offeredScopes, scopeLabel, startingScopes } from "./scopes";
import { deliveryResult, deliveryTag, deliveryTime, displayName, eventsSummary, numbersSummary, statusLine, type Delivery, type WebhookRow } from "./webhookLines";

describe("scopes", () => {
  it("falls back to every known scope when the service names none", () => {
    expect(offeredScopes(undefined)).toHaveLength(19);
    expect(offeredScopes([])).toHaveLength(19);
    expect(offeredScopes(["calls:read", "billing:read"])).toEqual(["calls:read", "billing:read"]);
    expect(scopeLabel("billing:read")).toBe("Access to this resource");
    expect(scopeLabel("calls:read")).toBe("Read calls, recordings and transcripts");
    expect(startingScopes(["calls:read", "messages:write"])).toEqual(["messages:write"]);
  });

  it.each(HOSTILE_KEYS)("a scope named %s is an unknown scope: the key form's fallback, the consent page's own name", (scope) => {
    expect(scopeLabel(scope)).toBe("Access to this resource");
    expect(consentScopeLabel(scope)).toBe(scope);
  });
});

describe("what a webhook sends", () => {
  it.each([
    ["nothing", [], "Nothing"],
    ["a whole group", ["call.ringing", "call.answered", "call.completed", "call.missed"], "Calls"],
    ["one label", ["call.missed"], "A call is missed"],
    ["a group and a label", ["contact.created", "contact.updated", "contact.deleted", "message.received"], "A text arrives · Contacts"],
    ["three items", ["call.missed", "message.received", "contact.created"], "3 events"],
  ])("events: %s", (_name, events, text) => {
    expect(eventsSummary(events)).toBe(text);
  });

  it.each([
    [null, "All numbers"],
    [["pn_1"], "1 number"],
    [["pn_1", "pn_2"], "2 numbers"],
  ])("numbers %j: %s", (ids, text) => {
    expect(numbersSummary(ids)).toBe(text);
  });

  it("is named by its trimmed name, else its URL without https://", () => {
    expect(displayName({ name: "  CRM ", url: "https://x" })).toBe("CRM");
    expect(displayName({ name: "  ", url: "https://hooks.example.com/a" })).toBe("hooks.example.com/a");
  });
});

describe("status lines", () => {
  const now = new Date(2026, 5, 10, 15, 0);
  const base: WebhookRow = { id: "w", name: null, url: "https://x", events: [], numberIds: null, health: "new", lastSentAt: null, failingSince: null, failingStatus: null, failingError: null, disabledAt: null, createdAt: 0 };
  const local = (y: number, m: number, d: number, h = 9, min = 5) => new Date(y, m, d, h, min).toISOString();
  const ago = () => "5 min ago";
  it.each([
    ["new", {}, "Nothing sent yet"],
    ["delivering", { health: "delivering", lastSentAt: local(2026, 5, 10) }, "Last sent 5 min ago"],
    ["delivering, never sent", { health: "delivering" }, "Delivering"],
    ["failing with a status", { health: "failing", failingSince: local(2026, 5, 10), failingStatus: 502 }, "Failing since 09:05 · 502"],
    ["failing without an answer", { health: "failing", failingSince: local(2026, 5, 10) }, "Failing since 09:05 · no answer"],
    ["failing, no time", { health: "failing" }, "Failing"],
    ["stopped this year", { health: "stopped", disabledAt: local(2026, 5, 7) }, "Stopped 7 Jun after a day of failures"],
    ["off last year", { health: "off", disabledAt: local(2025, 11, 24) }, "Turned off 24 Dec 2025"],
    ["off, no time", { health: "off" }, "Off"],
  ])("%s", (_name, over, text) => {
    expect(statusLine({ ...base, ...(over as Partial<WebhookRow>) }, now, ago, "en-GB")).toBe(text);
  });

  const d = (over: Partial<Delivery>): Delivery => ({ id: "d", event: "call.missed", status: "delivered", attempts: 1, created_at: local(2026, 5, 10), response_status: 200, response_ms: 87, last_error: null, next_attempt_at: null, ...over });
  it.each([
    ["delivered", d({}), "Delivered", "200 · 87 ms"],
    ["sending", d({ status: "pending", attempts: 0, response_status: null }), "Sending", "Sending…"],
    ["retrying", d({ status: "pending", attempts: 2, last_error: "bad gateway", next_attempt_at: local(2026, 5, 10, 15, 20) }), "Retrying", "Bad gateway · next try at 15:20"],
    ["retrying, no error", d({ status: "pending", attempts: 1, next_attempt_at: local(2026, 5, 10, 15, 20) }), "Retrying", "No answer · next try at 15:20"],
    ["failed once", d({ status: "failed", attempts: 1, last_error: "connection refused" }), "Failed", "connection refused · 1 try"],
    ["failed often", d({ status: "failed", attempts: 8, last_error: "HTTP 500" }), "Failed", "HTTP 500 · 8 tries"],
  ])("delivery %s", (_name, delivery, tag, result) => {
    expect([deliveryTag(delivery).label, deliveryResult(delivery, "en-GB")]).toEqual([tag, result]);
  });

  it.each([
    [local(2026, 5, 10, 9, 5), "Today, 09:05"],
    [local(2026, 5, 9, 23, 59), "Yesterday, 23:59"],
    [local(2026, 4, 2, 8, 0), "2 May, 08:00"],
  ])("delivery time %s", (iso, text) => {
    expect(deliveryTime(iso, now, "en-GB")).toBe(text);
  });
});
