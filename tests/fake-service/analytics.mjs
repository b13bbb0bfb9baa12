// The stand-in's history for the Analytics page: 14 months of calls on three
// lines (one of them a number the team no longer has) and texts, sent in the
// first sync. Calls are taken by the demo user, Sam, a former teammate and
// the AI receptionist; they cover every kind, outcome and length band, and
// include a caller missed at 10:00 and rung back at 11:00 and one never rung
// back. Nothing is from today, and everything is on lines and numbers no other
// screen's fixtures use, so those screens keep their own rows.

const DAY_MS = 86_400_000;
const MIN_MS = 60_000;
const LINES = ["pn_support", "pn_old_menu", "pn_removed"];
const LINE_NUMBERS = { pn_support: "+15550100110", pn_old_menu: "+15550100140", pn_removed: "+15550100199" };
const HANDLERS = ["usr_demo", "usr_sam", "usr_former", "ai"];
const NAMES = { usr_demo: "Demo User", usr_sam: "Sam Teammate", usr_former: "Former Teammate" };
const CALLERS = Array.from({ length: 24 }, (_, i) => `+1555030${String(1000 + i * 37).slice(-4)}`);
const LENGTHS = [35, 140, 480, 1260];

/** A small deterministic generator, so every start seeds the same history. */
function random(seed) {
  let s = seed >>> 0;
  return () => {
    s = (s * 1664525 + 1013904223) >>> 0;
    return s / 2 ** 32;
  };
}

/**
 * @param {{ fixtures: any, now: () => Date, startedAt?: number }} deps
 */
export function createAnalyticsArea({ fixtures, now = () => new Date(), startedAt }) {
  const teamId = fixtures.account?.team?.id ?? "team_demo";
  const seed = fixtures.analytics ?? {};
  const count = Number.isInteger(seed.calls) ? seed.calls : 900;
  const texts = Number.isInteger(seed.texts) ? seed.texts : 300;
  const start = () => startedAt ?? now().getTime();

  /** A local time `daysAgo` days before the start at hour:minute. */
  const dayAt = (daysAgo, hour, minute) => {
    const d = new Date(start() - daysAgo * DAY_MS);
    d.setHours(hour, minute, 0, 0);
    return d.getTime();
  };

  function callRecord(id, { t, line, direction, kind, outcome, duration, handler, number }) {
    const created = new Date(t).toISOString();
    const ended = new Date(t + duration * 1000).toISOString();
    const team = { normal: LINE_NUMBERS[line], formatted: LINE_NUMBERS[line] };
    const other = { normal: number, formatted: number, contact: null };
    const user = handler && handler !== "ai" ? { id: handler, full_name: NAMES[handler], email: `${handler}@quillmere.test` } : null;
    const inbound = direction === "inbound";
    return {
      id,
      team_id: teamId,
      phone_number_id: kind === "whatsapp" ? null : line,
      conversation_id: null,
      kind,
      direction,
      created_at: created,
      started_at: created,
      ended_at: ended,
      call_status: outcome === "missed" ? "missed" : "completed",
      duration,
      missed: outcome === "missed" || outcome === "voicemail",
      outcome: outcome === "hung_up" ? "abandoned_menu" : outcome === "ai" ? "answered_by_ai" : null,
      is_voicemail: outcome === "voicemail",
      from_number: inbound ? other : team,
      to_number: inbound ? team : other,
      recording_url: null,
      recordings: [],
      participants: handler === "ai" ? [{ participant_type: "ai_receptionist", full_name: "AI receptionist", joined_at: created }] : user ? [{ user_id: user.id, participant_type: "user", full_name: user.full_name, joined_at: created }] : [],
      summary: null,
      transcript: null,
      ai_insights_status: null,
      user,
      ...(kind === "internal" ? { from_user: { id: "usr_demo" }, to_user: { id: "usr_sam" } } : {}),
    };
  }

  function calls() {
    const next = random(34);
    const list = [];
    for (let i = 0; i < count; i += 1) {
      // Spread over 14 months, more calls in recent weeks; business hours mostly.
      const daysAgo = 2 + Math.floor(next() ** 1.6 * 424);
      const hour = 8 + Math.floor(next() * 10) - (next() < 0.05 ? 8 : 0);
      const t = dayAt(daysAgo, hour, Math.floor(next() * 60));
      const roll = next();
      const direction = roll < 0.3 ? "outbound" : "inbound";
      const kind = next() < 0.1 ? "whatsapp" : next() < 0.08 ? "internal" : "pstn";
      const fate = next();
      const outcome = direction === "outbound" ? (fate < 0.15 ? "missed" : "teammate") : fate < 0.12 ? "missed" : fate < 0.2 ? "voicemail" : fate < 0.25 ? "hung_up" : fate < 0.4 ? "ai" : "teammate";
      const answered = outcome === "teammate" || outcome === "ai";
      const duration = answered ? LENGTHS[Math.floor(next() * 4)] + Math.floor(next() * 40) : outcome === "voicemail" ? 30 : 0;
      const handler = outcome === "ai" ? "ai" : answered || direction === "outbound" ? HANDLERS[Math.floor(next() * 3)] : null;
      list.push(callRecord(`cl_an_${i}`, { t, line: LINES[Math.floor(next() * 3)], direction, kind: outcome === "ai" && kind === "internal" ? "pstn" : kind, outcome, duration, handler, number: kind === "internal" ? "" : CALLERS[Math.floor(next() * CALLERS.length)] }));
    }
    // Missed at 10:00 and rung back at 11:00 two days ago; missed at 10:00 yesterday and never rung back.
    list.push(callRecord("cl_an_missed_back", { t: dayAt(2, 10, 0), line: "pn_support", direction: "inbound", kind: "pstn", outcome: "missed", duration: 0, handler: null, number: "+15550309001" }));
    list.push(callRecord("cl_an_rang_back", { t: dayAt(2, 11, 0), line: "pn_support", direction: "outbound", kind: "pstn", outcome: "teammate", duration: 95, handler: "usr_demo", number: "+15550309001" }));
    list.push(callRecord("cl_an_missed_never", { t: dayAt(1, 10, 0), line: "pn_support", direction: "inbound", kind: "pstn", outcome: "missed", duration: 0, handler: null, number: "+15550309002" }));
    return list;
  }

  function messages() {
    const next = random(35);
    const senders = [
      ["inbound", "contact", null],
      ["outbound", "user", "usr_demo"],
      ["outbound", "user", "usr_sam"],
      ["outbound", "ai", null],
    ];
    return Array.from({ length: texts }, (_, i) => {
      const [direction, sender, user] = senders[Math.floor(next() * senders.length)];
      const t = new Date(dayAt(2 + Math.floor(next() ** 1.6 * 424), 9 + Math.floor(next() * 9), Math.floor(next() * 60))).toISOString();
      const other = CALLERS[Math.floor(next() * CALLERS.length)];
      const team = LINE_NUMBERS.pn_old_menu;
      return {
        id: `sms_an_${i}`,
        team_id: teamId,
        phone_number_id: "pn_old_menu",
        direction,
        sender,
        user_id: user,
        from_e164: direction === "inbound" ? other : team,
        to_e164: direction === "inbound" ? team : other,
        body: direction === "inbound" ? "Is this still available?" : "Yes, we can help with that.",
        status: direction === "inbound" ? "received" : "delivered",
        media: [],
        created_at: t,
        updated_at: t,
      };
    });
  }

  const upsert = (entity, payload) => ({ entity, change_type: "upsert", entity_id: payload.id, payload });
  return {
    seeds: () => (seed.enabled === false ? [] : [...calls().map((c) => upsert("call_log", c)), ...messages().map((m) => upsert("sms_message", m))]),
  };
}
