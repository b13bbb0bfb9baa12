// The stand-in's call queues: the demo's queues (fixtures/home.json and
// fixtures/queues.json) kept as records, written through the queue routes
// and pushed live as `call_queue` frames (deletes too), the way the pages
// learn about every change. Agents log in and out of the queues they belong
// to; the live snapshot is built from waiting and connected callers whose
// times run on the service clock; statistics are per queue over the days
// before now. Control actions add a waiting caller, connect or end a call
// and set an agent's reachability.

const DISTRIBUTIONS = new Set(["longest_idle", "ring_all", "round_robin", "sequential"]);
const UNREACHABLE = new Set(["on_another_call", "do_not_disturb", "off_duty", "offline"]);
const SERVICE_MARK = "{service}";
const DAY_MS = 86_400_000;

const ok = (data) => [200, { success: true, data }];
const fail = (status, text, code) => [status, { success: false, message: text, errors: [{ code, title: text, detail: text }] }];
const isObject = (v) => typeof v === "object" && v !== null && !Array.isArray(v);
const copy = (v) => structuredClone(v);
const blank = (v) => typeof v !== "string" || v.trim() === "";

/** Fields a queue body may carry, each with what a value of it must be (null always clears). */
const FIELDS = {
  name: (v) => typeof v === "string" && v.trim() !== "",
  emoji: (v) => typeof v === "string",
  distribution: (v) => DISTRIBUTIONS.has(v),
  ring_seconds: (v) => Number.isInteger(v) && v > 0,
  greeting_sound_id: (v) => typeof v === "string",
  hold_music_id: (v) => typeof v === "string",
  announce_position: (v) => typeof v === "boolean",
  announce_wait_time: (v) => typeof v === "boolean",
  announcement_voice_id: (v) => typeof v === "string",
  position_template: (v) => typeof v === "string",
  wait_template: (v) => typeof v === "string",
  max_wait_seconds: (v) => Number.isInteger(v) && v > 0,
  max_size: (v) => Number.isInteger(v) && v > 0,
  wrap_up_seconds: (v) => Number.isInteger(v) && v >= 0,
  member_user_ids: (v) => Array.isArray(v) && v.every((id) => typeof id === "string"),
};
/** Fields that may not be cleared. */
const REQUIRED = new Set(["name", "distribution", "ring_seconds", "announce_position", "announce_wait_time", "wrap_up_seconds", "member_user_ids"]);

const EMPTY_QUEUE = {
  emoji: "",
  distribution: "longest_idle",
  ring_seconds: 20,
  greeting_sound_id: null,
  hold_music_id: null,
  announce_position: false,
  announce_wait_time: false,
  announcement_voice_id: null,
  position_template: null,
  wait_template: null,
  max_wait_seconds: null,
  max_size: null,
  wrap_up_seconds: 60,
  member_user_ids: [],
  agents: [],
};

/**
 * @param {{ fixtures: any, push: (message: any) => void, now: () => Date, url?: () => string }} deps
 */
export function createQueuesArea(deps) {
  const { fixtures, push, now = () => new Date(), url = () => "http://127.0.0.1" } = deps;
  const teamId = fixtures.account?.team?.id ?? "team_demo";
  const userId = () => fixtures.account?.user?.id ?? "usr_demo";
  const seed = fixtures.queues ?? {};
  const teamUsers = () => new Set((fixtures.teamUsers ?? []).map((u) => u.user_id));
  let queues = [];
  /** Per queue: waiting [{call_log_id, from_e164, since}], talking [{…, agent_user_id, since}], unreachable {user: reason}. */
  let live = new Map();
  let created = 0;
  let calls = 0;
  let frames = 0;
  /** Fixture queues deleted since the start: the first sync must not bring them back. */
  let removed = new Set();

  const stamp = () => now().toISOString();
  const ago = (seconds) => now().getTime() - seconds * 1000;

  function restore() {
    const base = [...(fixtures.callQueues ?? []), ...(seed.extra ?? [])];
    queues = base.map((q) => ({ ...EMPTY_QUEUE, team_id: teamId, ...copy(q) }));
    for (const q of queues) q.agents = q.member_user_ids.map((id) => q.agents.find((a) => a.user_id === id) ?? { user_id: id, logged_in: true, logged_out_until: null });
    live = new Map();
    for (const [id, snap] of Object.entries(seed.live ?? {})) {
      live.set(id, {
        waiting: (snap.waiting ?? []).map((w) => ({ call_log_id: w.call_log_id, from_e164: w.from_e164 ?? null, since: ago(w.waited_seconds ?? 0) })),
        talking: (snap.in_progress ?? []).map((c) => ({ call_log_id: c.call_log_id, from_e164: c.from_e164 ?? null, agent_user_id: c.agent_user_id ?? null, since: ago(c.connected_seconds ?? 0) })),
        unreachable: { ...(snap.unreachable ?? {}) },
      });
    }
    removed = new Set();
    created = 0;
    calls = 0;
  }
  restore();

  const queue = (id) => queues.find((q) => q.id === id) ?? null;
  const liveOf = (id) => {
    if (!live.has(id)) live.set(id, { waiting: [], talking: [], unreachable: {} });
    return live.get(id);
  };
  const announce = (changes) => push({ type: "history_sync_frame", cursor: `queues-${++frames}`, done: true, has_more: false, reset: false, changes });
  const upsert = (q) => ({ entity: "call_queue", change_type: "upsert", entity_id: q.id, payload: copy(q) });
  const withAddress = (value) =>
    typeof value === "string" && value.startsWith(SERVICE_MARK)
      ? url() + value.slice(SERVICE_MARK.length)
      : Array.isArray(value)
        ? value.map(withAddress)
        : isObject(value)
          ? Object.fromEntries(Object.entries(value).map(([k, v]) => [k, withAddress(v)]))
          : value;

  /** What is wrong with a body, or null; `create` needs a name and takes defaults for the rest. */
  function bodyProblem(body, create) {
    if (!isObject(body)) return "Invalid request body";
    if (create && blank(body.name)) return "A queue needs a name";
    for (const [key, value] of Object.entries(body)) {
      const valid = FIELDS[key];
      if (!valid) continue;
      if (value === null) {
        if (REQUIRED.has(key)) return `${key} cannot be cleared`;
        continue;
      }
      if (!valid(value)) return `Invalid ${key}`;
    }
    if (Array.isArray(body.member_user_ids)) {
      const known = teamUsers();
      const members = queue(body.id)?.member_user_ids ?? [];
      // Members who left the team may stay; new ones must be teammates.
      if (body.member_user_ids.some((id) => !known.has(id) && !members.includes(id))) return "Unknown member";
    }
    return null;
  }

  /** The body laid over the record: given fields replace, null clears, agents follow the members. */
  function apply(q, body) {
    for (const key of Object.keys(FIELDS)) {
      if (!(key in body)) continue;
      const value = body[key];
      q[key] = typeof value === "string" && (key === "name" || key.endsWith("_template")) ? value.trim() || (key === "name" ? value : null) : value;
    }
    q.agents = q.member_user_ids.map((id) => q.agents.find((a) => a.user_id === id) ?? { user_id: id, logged_in: true, logged_out_until: null });
    q.updated_at = stamp();
  }

  function snapshot(q) {
    const state = liveOf(q.id);
    const t = now().getTime();
    const seconds = (since) => Math.max(0, Math.floor((t - since) / 1000));
    const talking = new Set(state.talking.map((c) => c.agent_user_id));
    return {
      waiting: [...state.waiting].sort((a, b) => a.since - b.since).map((w) => ({ call_log_id: w.call_log_id, from_e164: w.from_e164, waiting_seconds: seconds(w.since) })),
      in_progress: state.talking.map((c) => ({ call_log_id: c.call_log_id, from_e164: c.from_e164, agent_user_id: c.agent_user_id, connected_seconds: seconds(c.since) })),
      agents: q.agents.map((a) => {
        const out = !a.logged_in && (a.logged_out_until === null || Date.parse(a.logged_out_until) > t);
        const unreachable = state.unreachable[a.user_id] ?? (talking.has(a.user_id) ? "on_another_call" : out ? "off_duty" : null);
        return { user_id: a.user_id, unreachable };
      }),
    };
  }

  function stats(q) {
    const s = seed.stats?.[q.id];
    const day = (daysAgo) => new Date(now().getTime() - daysAgo * DAY_MS).toISOString().slice(0, 10);
    return {
      target_seconds: s?.target_seconds ?? 20,
      totals: { offered: 0, interrupted: 0, connected: 0, abandoned: 0, answered_within_target: 0, average_answer_seconds: 0, ...(s?.totals ?? {}) },
      daily: (s?.daily ?? []).map((d) => ({ day: day(d.days_ago ?? 0), connected: d.connected ?? 0, abandoned: d.abandoned ?? 0 })),
    };
  }

  const missing = (route) => fail(404, route?.errors?.[404] ?? "Call queue not found", "not_found");
  const member = (q) => q.member_user_ids.includes(userId());

  const handlers = {
    listCallQueues: () => ok({ call_queues: queues.map(copy) }),
    getCallQueue: ({ params, route }) => {
      const q = queue(params.call_queue_id);
      return q ? ok(copy(q)) : missing(route);
    },
    createCallQueue({ body, route }) {
      const problem = bodyProblem(isObject(body) ? { ...body, id: undefined } : body, true);
      if (problem) return fail(400, route?.errors?.[400] ?? problem, "invalid_request");
      const q = { ...copy(EMPTY_QUEUE), id: `cq_new_${++created}`, team_id: teamId, name: "", created_at: stamp() };
      apply(q, body);
      queues.push(q);
      announce([upsert(q)]);
      return ok(copy(q));
    },
    updateCallQueue({ params, body, route }) {
      const q = queue(params.call_queue_id);
      if (!q) return missing(route);
      const problem = bodyProblem(isObject(body) ? { ...body, id: q.id } : body, false);
      if (problem) return fail(400, route?.errors?.[400] ?? problem, "invalid_request");
      apply(q, body);
      announce([upsert(q)]);
      return ok(copy(q));
    },
    deleteCallQueue({ params, route }) {
      const q = queue(params.call_queue_id);
      if (!q) return missing(route);
      queues = queues.filter((x) => x !== q);
      live.delete(q.id);
      removed.add(q.id);
      announce([{ entity: "call_queue", change_type: "delete", entity_id: q.id, payload: { id: q.id, team_id: teamId } }]);
      return ok({ id: q.id });
    },
    getCallQueueLive: ({ params, route }) => {
      const q = queue(params.call_queue_id);
      return q ? ok(snapshot(q)) : missing(route);
    },
    getCallQueueStats: ({ params, route }) => {
      const q = queue(params.call_queue_id);
      return q ? ok(stats(q)) : missing(route);
    },
    loginToCallQueue({ params, route }) {
      const q = queue(params.call_queue_id);
      if (!q) return missing(route);
      if (!member(q)) return fail(403, route?.errors?.[403] ?? "Forbidden - not a member", "forbidden");
      const agent = q.agents.find((a) => a.user_id === userId());
      Object.assign(agent, { logged_in: true, logged_out_until: null });
      announce([upsert(q)]);
      return ok(copy(agent));
    },
    logoutOfCallQueue({ params, body, route }) {
      const q = queue(params.call_queue_id);
      if (!q) return missing(route);
      if (!member(q)) return fail(403, route?.errors?.[403] ?? "Forbidden - not a member", "forbidden");
      const until = isObject(body) ? body.logged_out_until : null;
      if (until !== null && until !== undefined && (typeof until !== "string" || Number.isNaN(Date.parse(until)))) return fail(400, route?.errors?.[400] ?? "Invalid request body", "invalid_request");
      const agent = q.agents.find((a) => a.user_id === userId());
      Object.assign(agent, { logged_in: false, logged_out_until: until ?? null });
      announce([upsert(q)]);
      return ok(copy(agent));
    },
    /** Announcement voices, each with a preview the stand-in serves. */
    listCallQueueVoices: () => ok({ voices: withAddress(copy(seed.voices ?? [])) }),
  };

  const known = (body) => (isObject(body) ? queue(body.queue_id) : null);
  const control = {
    // A caller starts waiting in a queue.
    "POST queues/waiting": (body) => {
      const q = known(body);
      if (!q) return [404, { error: "unknown queue_id" }];
      const call = { call_log_id: typeof body.call_log_id === "string" ? body.call_log_id : `cl_q_${++calls}`, from_e164: typeof body.from_e164 === "string" ? body.from_e164 : null, since: ago(Number(body.waited_seconds) || 0) };
      liveOf(q.id).waiting.push(call);
      return [200, snapshot(q)];
    },
    // An agent picks up a waiting caller (the longest waiting unless one is named).
    "POST queues/connect": (body) => {
      const q = known(body);
      if (!q) return [404, { error: "unknown queue_id" }];
      const state = liveOf(q.id);
      const waiting = [...state.waiting].sort((a, b) => a.since - b.since);
      const call = typeof body.call_log_id === "string" ? waiting.find((w) => w.call_log_id === body.call_log_id) : waiting[0];
      if (!call) return [404, { error: "nobody is waiting" }];
      state.waiting = state.waiting.filter((w) => w !== call);
      state.talking.push({ call_log_id: call.call_log_id, from_e164: call.from_e164, agent_user_id: typeof body.agent_user_id === "string" ? body.agent_user_id : (q.member_user_ids[0] ?? null), since: now().getTime() });
      return [200, snapshot(q)];
    },
    // A call ends, waiting or connected.
    "POST queues/end": (body) => {
      const q = known(body);
      if (!q) return [404, { error: "unknown queue_id" }];
      const state = liveOf(q.id);
      state.waiting = state.waiting.filter((w) => w.call_log_id !== body.call_log_id);
      state.talking = state.talking.filter((c) => c.call_log_id !== body.call_log_id);
      return [200, snapshot(q)];
    },
    // An agent's reachability: one of the reasons, or null for available.
    "POST queues/agent": (body) => {
      const q = known(body);
      if (!q || typeof body.user_id !== "string") return [404, { error: "unknown queue_id or user_id" }];
      if (body.unreachable !== null && !UNREACHABLE.has(body.unreachable)) return [400, { error: "unknown unreachable" }];
      const state = liveOf(q.id);
      if (body.unreachable === null) delete state.unreachable[body.user_id];
      else state.unreachable[body.user_id] = body.unreachable;
      return [200, snapshot(q)];
    },
    "GET queues": () => [200, { queues: queues.map(copy), live: Object.fromEntries(queues.map((q) => [q.id, snapshot(q)])) }],
  };

  // The first sync carries the queues as they stand; fixture queues deleted since go as deletes.
  const seeds = () => [...queues.map(upsert), ...[...removed].map((id) => ({ entity: "call_queue", change_type: "delete", entity_id: id, payload: { id, team_id: teamId } }))];

  return { handlers, control, seeds, reset: restore };
}
