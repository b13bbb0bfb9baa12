// The stand-in's numbers: each number's record, its business hours and its
// auto-reply pane, kept in the fixtures' own lists so a later first sync sees
// every change. Writes apply their body and answer the whole record; they
// refuse what the service would (an unknown timezone, a body over the pane's
// limit, a field the operation does not take).

const UPDATABLE = new Set([
  "name",
  "emoji",
  "status",
  "auto_call_recording",
  "intro_sound_id",
  "ring_strategy",
  "ring_targets",
  "no_answer_action",
  "out_of_hours_action",
  "ringback_sound_id",
  "hold_music_id",
  "sticky_agent_enabled",
  "sticky_agent_window_seconds",
  "sticky_agent_max_retry_seconds",
  "sticky_agent_on_failure",
]);
const STRATEGIES = new Set(["sequential", "random", "simultaneous"]);
const ACTIONS = new Set(["voicemail", "end_call", "ai_receptionist"]);
export const TARGET_ID = { user: "user_id", member_group: "member_group_id", pstn: "pstn_number", desk_phone: "sip_device_id" };
const DAYS = ["Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"];
const EVENTS = new Set(["missed_call", "voicemail_left", "incoming_text"]);
const CLOCKS = new Set(["during_hours", "out_of_hours"]);
const ISO_DATE = /^\d{4}-\d{2}-\d{2}$/;
const TIME = /^\d{2}:\d{2}(:\d{2})?$/;

const ok = (data) => [200, { success: true, data }];
const fail = (status, text, code) => [status, { success: false, message: text, errors: [{ code, title: text, detail: text }] }];
const isObject = (v) => typeof v === "object" && v !== null && !Array.isArray(v);
const copy = (v) => structuredClone(v);

function resolveRef(value, fixtures) {
  if (typeof value !== "string" || !value.startsWith("$")) return value;
  return value
    .slice(1)
    .split(".")
    .reduce((at, key) => (at == null ? undefined : at[key]), fixtures);
}

export function validTarget(t) {
  if (!isObject(t) || !(t.kind in TARGET_ID)) return false;
  const id = t[TARGET_ID[t.kind]];
  const timeout = t.ring_timeout_seconds;
  return typeof id === "string" && id !== "" && (timeout === undefined || timeout === null || (Number.isInteger(timeout) && timeout > 0));
}

function validAction(a) {
  return isObject(a) && ACTIONS.has(a.type);
}

function validDay(d) {
  if (!isObject(d) || !DAYS.includes(d.day_of_week) || typeof d.closed_all_day !== "boolean") return false;
  if (d.closed_all_day) return true;
  return TIME.test(d.from_time ?? "") && TIME.test(d.to_time ?? "");
}

function validDate(d) {
  return (
    isObject(d) &&
    ISO_DATE.test(d.start_date ?? "") &&
    ISO_DATE.test(d.end_date ?? "") &&
    d.end_date >= d.start_date &&
    typeof d.closed_all_day === "boolean" &&
    typeof d.every_year === "boolean" &&
    (d.name === null || d.name === undefined || typeof d.name === "string")
  );
}

/**
 * @param {{ fixtures: any, now?: () => Date }} deps
 */
export function createNumbersArea({ fixtures, now = () => new Date() }) {
  // The live records: "$account.phoneNumber" and the list share one object.
  fixtures.phoneNumbers = (fixtures.phoneNumbers ?? []).map((n) => resolveRef(n, fixtures));
  fixtures.businessHours ??= [];
  fixtures.autoReplies ??= {};
  fixtures.timezones ??= [];
  fixtures.memberGroups ??= [];
  fixtures.deskPhones ??= [];
  for (const h of fixtures.businessHours) {
    const n = fixtures.phoneNumbers.find((x) => x.id === h.phone_number_id);
    if (n) n.out_of_hours_action ??= h.out_of_hours_action ?? { type: "end_call" };
  }
  const start = {
    numbers: fixtures.phoneNumbers.map(copy),
    hours: copy(fixtures.businessHours),
    replies: copy(fixtures.autoReplies),
  };
  const stamp = () => now().toISOString();
  const zone = (id) => fixtures.timezones.find((z) => z.id === id) ?? null;
  const number = (id) => fixtures.phoneNumbers.find((n) => n.id === id) ?? null;
  const hoursOf = (id) => fixtures.businessHours.find((h) => h.phone_number_id === id) ?? null;

  /** The record as the service answers it: the hours with their zone, a default after-hours action. */
  const hoursRecord = (h) => {
    const { timezone_id, ...rest } = h;
    return { ...rest, timezone: zone(timezone_id), special_dates: h.special_dates ?? [], out_of_hours_action: h.out_of_hours_action ?? { type: "end_call" } };
  };
  const numberRecord = (n) => ({ ...n, updated_at: n.updated_at ?? null });
  const stampHours = (h) => {
    h.created_at ??= stamp();
    h.updated_at = stamp();
  };
  for (const h of fixtures.businessHours) h.created_at ??= stamp();

  const handlers = {
    getPhoneNumber({ params, route }) {
      const n = number(params.phone_number_id);
      return n ? ok(numberRecord(n)) : fail(404, route.errors[404], "not_found");
    },
    updatePhoneNumber({ params, body, route }) {
      const n = number(params.phone_number_id);
      if (!n) return fail(404, route.errors[404], "not_found");
      if (!isObject(body)) return fail(400, "Invalid request", "invalid_request");
      for (const [key, value] of Object.entries(body)) {
        if (!UPDATABLE.has(key)) return fail(400, `Unknown field ${key}`, "invalid_request");
        if ((key === "status" || key === "auto_call_recording" || key === "sticky_agent_enabled") && typeof value !== "boolean") return fail(400, `${key} must be true or false`, "invalid_request");
        if (key === "ring_strategy" && !STRATEGIES.has(value)) return fail(400, "Unknown ring strategy", "invalid_request");
        if ((key === "no_answer_action" || key === "out_of_hours_action") && !validAction(value)) return fail(400, "Unknown call action", "invalid_request");
        if (key === "ring_targets") {
          if (!Array.isArray(value) || !value.every(validTarget)) return fail(400, "Invalid ring targets", "invalid_request");
          const keys = value.map((t) => `${t.kind}:${t[TARGET_ID[t.kind]]}`);
          if (new Set(keys).size !== keys.length) return fail(400, "A ring target is listed twice", "invalid_request");
        }
      }
      for (const [key, value] of Object.entries(body)) {
        n[key] = key === "ring_targets" ? value.map((t, i) => ({ ...t, ring_timeout_seconds: t.ring_timeout_seconds ?? null, ring_order: i })) : value;
      }
      // The after-hours action is one value, read from the number and from its business hours alike.
      const hours = body.out_of_hours_action !== undefined ? hoursOf(n.id) : null;
      if (hours) {
        hours.out_of_hours_action = body.out_of_hours_action;
        stampHours(hours);
      }
      n.updated_at = stamp();
      return ok(numberRecord(n));
    },
    updateCallFlow({ params, body, route }) {
      const n = number(params.phone_number_id);
      if (!n) return fail(404, route.errors[404], "not_found");
      if (!isObject(body) || typeof body.enabled !== "boolean") return fail(400, "enabled must be true or false", "invalid_request");
      n.call_flow_enabled = body.enabled;
      n.updated_at = stamp();
      return ok(numberRecord(n));
    },
    addUserToPhoneNumber({ params, body, route }) {
      const n = number(params.phone_number_id);
      if (!n) return fail(404, route.errors[404], "not_found");
      const email = typeof body?.email === "string" ? body.email.trim().toLowerCase() : "";
      const member = (fixtures.teamUsers ?? []).find((u) => (u.email ?? "").toLowerCase() === email);
      if (!member) return fail(400, route.errors[400], "invalid_request");
      n.users ??= [];
      if (!n.users.some((u) => u.user_id === member.user_id)) {
        n.users.push({ user_id: member.user_id, name: member.name ?? null, email: member.email, profile_photo_url: member.profile_photo_url ?? null });
      }
      n.updated_at = stamp();
      return ok(numberRecord(n));
    },
    removeUserFromPhoneNumber({ params, route }) {
      const n = number(params.phone_number_id);
      if (!n) return fail(404, route.errors[404], "not_found");
      n.users = (n.users ?? []).filter((u) => u.user_id !== params.user_id);
      n.updated_at = stamp();
      return ok(numberRecord(n));
    },
    getPhoneNumberBusinessHours({ params, route }) {
      if (!number(params.phone_number_id)) return fail(404, route.errors[404], "not_found");
      const h = hoursOf(params.phone_number_id);
      return h ? ok(hoursRecord(h)) : fail(404, route.errors[404], "not_found");
    },
    updatePhoneNumberBusinessHours({ params, body, route }) {
      if (!number(params.phone_number_id)) return fail(404, route.errors[404], "not_found");
      const invalid = fail(400, route.errors[400], "invalid_request");
      if (!isObject(body) || typeof body.enabled !== "boolean" || !zone(body.timezone_id)) return invalid;
      if (!Array.isArray(body.days) || body.days.length !== 7 || !body.days.every(validDay)) return invalid;
      if (new Set(body.days.map((d) => d.day_of_week)).size !== 7) return invalid;
      if (body.special_dates !== undefined && (!Array.isArray(body.special_dates) || !body.special_dates.every(validDate))) return invalid;
      if (body.out_of_hours_action !== undefined && !validAction(body.out_of_hours_action)) return invalid;
      let h = hoursOf(params.phone_number_id);
      if (!h) {
        h = { id: `bh_${params.phone_number_id}`, phone_number_id: params.phone_number_id };
        fixtures.businessHours.push(h);
      }
      h.enabled = body.enabled;
      h.timezone_id = body.timezone_id;
      h.days = body.days;
      if (body.special_dates !== undefined) h.special_dates = body.special_dates;
      if (body.out_of_hours_action !== undefined) {
        h.out_of_hours_action = body.out_of_hours_action;
        number(params.phone_number_id).out_of_hours_action = body.out_of_hours_action;
      }
      stampHours(h);
      return ok(hoursRecord(h));
    },
    timezonesHandler() {
      return ok({ timezones: fixtures.timezones });
    },
    getAutoReplies({ params, route }) {
      if (!number(params.phone_number_id)) return fail(404, route.errors[404], "not_found");
      return ok(fixtures.autoReplies[params.phone_number_id] ?? { can_send: false, max_body_chars: 160, cooldown_hours: 24, triggers: [] });
    },
    updateAutoReply({ params, body, route }) {
      if (!number(params.phone_number_id)) return fail(404, route.errors[404], "not_found");
      const pane = (fixtures.autoReplies[params.phone_number_id] ??= { can_send: false, max_body_chars: 160, cooldown_hours: 24, triggers: [] });
      const invalid = fail(400, route.errors[400], "invalid_message");
      if (!isObject(body) || !EVENTS.has(body.event) || !CLOCKS.has(body.clock) || typeof body.enabled !== "boolean" || typeof body.body !== "string") return invalid;
      if (body.body.length > pane.max_body_chars) return invalid;
      let trigger = pane.triggers.find((t) => t.event === body.event && t.clock === body.clock);
      if (!trigger) {
        trigger = { event: body.event, clock: body.clock, enabled: false, body: null, unreachable_reason: null };
        pane.triggers.push(trigger);
      }
      trigger.enabled = body.enabled;
      trigger.body = body.body === "" ? null : body.body;
      return ok(pane);
    },
  };

  const upsert = (entity, payload, entityId = payload.id) => ({ entity, change_type: "upsert", entity_id: entityId, payload });

  return {
    handlers,
    seeds: () => [
      ...fixtures.memberGroups.map((g) => upsert("member_group", g)),
      ...fixtures.deskPhones.map((d) => upsert("sip_device", d)),
      ...fixtures.timezones.map((z) => upsert("timezone", z)),
      ...fixtures.businessHours.map((h) => upsert("phone_number_business_hours", hoursRecord(h), h.phone_number_id)),
    ],
    reset() {
      // Restored in place: the account's number and the list share objects.
      fixtures.phoneNumbers.forEach((live, i) => {
        for (const key of Object.keys(live)) delete live[key];
        Object.assign(live, copy(start.numbers[i]));
      });
      fixtures.businessHours = copy(start.hours);
      fixtures.autoReplies = copy(start.replies);
    },
  };
}
