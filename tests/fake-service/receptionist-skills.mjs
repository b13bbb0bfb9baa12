// The stand-in's receptionist skills, custom tools, knowledge sources and
// calendar booking. Every list lives here and changes with each write, so a
// page that reads again sees what it wrote; the workspace's calendar
// connections and sources also reach the pages as live history-sync frames.
import { randomUUID } from "node:crypto";

const FILE_PATH = "/__receptionist/files/price-list.pdf";
const GOOGLE_AUTHORIZE = "https://accounts.calendar-sign-in.invalid/authorize";
/** Keys the stand-in's Cal.com accepts; any other is refused as the real one would. */
const GOOD_KEY = /^cal_live_[A-Za-z0-9]{8,}$/;
const VALUE_NAME = /^[A-Za-z_][A-Za-z0-9_]*$/;
const KINDS = new Set(["string", "number", "boolean"]);
const TOOLS = new Set(["send_sms", "transfer_call", "book_appointment", "custom"]);
const MAX_VALUES = 10;

const ok = (data) => [200, { success: true, data }];
const fail = (status, text, code) => [status, { success: false, message: text, errors: [{ code, title: text, detail: text }] }];
const isObject = (v) => typeof v === "object" && v !== null && !Array.isArray(v);
const copy = (v) => structuredClone(v);
const blank = (v) => typeof v !== "string" || v.trim() === "";

/** True for an address the service will POST to: https, and not inside a private network. */
export function publicHttpsUrl(raw) {
  let url;
  try {
    url = new URL(String(raw));
  } catch {
    return false;
  }
  if (url.protocol !== "https:") return false;
  const host = url.hostname.replace(/^\[|\]$/g, "").toLowerCase();
  if (host === "localhost" || host.endsWith(".localhost") || host === "::1" || host === "0.0.0.0") return false;
  const v4 = /^(\d+)\.(\d+)\.(\d+)\.(\d+)$/.exec(host);
  if (v4) {
    const [a, b] = [Number(v4[1]), Number(v4[2])];
    if (a === 127 || a === 10 || a === 0) return false;
    if (a === 172 && b >= 16 && b <= 31) return false;
    if (a === 192 && b === 168) return false;
    if (a === 169 && b === 254) return false;
  }
  if (/^f[cd][0-9a-f]{2}:/.test(host) || host.startsWith("fe80:")) return false;
  return true;
}

/** The reason a custom tool's body is refused, or null. */
export function toolProblem(body) {
  if (!isObject(body) || blank(body.name) || blank(body.description) || blank(body.url)) return "Invalid request body";
  if (!publicHttpsUrl(body.url.trim())) return "The address must be https and outside any private network";
  const params = body.parameters ?? [];
  if (!Array.isArray(params)) return "Invalid request body";
  if (params.length > MAX_VALUES) return `A tool can ask for at most ${MAX_VALUES} values`;
  const seen = new Set();
  for (const p of params) {
    if (!isObject(p) || typeof p.name !== "string" || !VALUE_NAME.test(p.name)) return "Invalid request body";
    if (seen.has(p.name)) return `${p.name} is asked for twice`;
    seen.add(p.name);
    if (p.kind !== undefined && !KINDS.has(p.kind)) return "Invalid request body";
  }
  return null;
}

const slugOf = (name) => name.trim().toLowerCase().replace(/[^a-z0-9]+/g, "_").replace(/^_+|_+$/g, "") || "tool";

/**
 * @param {{ fixtures: any, push: (message: any) => void, at: (offsetMs: number) => string, now?: () => Date, url?: () => string, receptionistTools?: any }} deps
 */
export function createReceptionistSkillsArea(deps) {
  const { fixtures, push, at, now = () => new Date(), url = () => "http://127.0.0.1" } = deps;
  const teamId = fixtures.account?.team?.id ?? "team_demo";
  const seed = fixtures.receptionistSkills ?? {};
  const stamp = () => now().toISOString();
  let skills = [];
  let tools = [];
  let sources = [];
  /** source id → the numbers it is attached to. */
  let attached = new Map();
  let connections = [];
  let targets = {};
  let bookings = {};
  let frames = 0;
  /** state → the provider's sign-in started, so a return names a real start. */
  const starts = new Set();

  function restore() {
    skills = (seed.skills ?? []).map((s) => ({ team_id: teamId, emoji: "🎯", description: "", position: 0, enabled: true, tools: [], created_at: at(-86_400_000), updated_at: at(-86_400_000), ...copy(s) }));
    tools = (seed.customTools ?? []).map((t) => ({ team_id: teamId, slug: slugOf(t.name), body: "", parameters: [], position: 0, enabled: true, created_at: at(-86_400_000), updated_at: at(-86_400_000), ...copy(t) }));
    attached = new Map();
    sources = (seed.knowledgeSources ?? []).map(({ attached_to = [], minutes_ago = 60, ...s }) => {
      attached.set(s.id, new Set(attached_to));
      return { team_id: teamId, description: "", content_format: "text", content: "", file: null, ...copy(s), created_at: at(-minutes_ago * 60_000), updated_at: at(-minutes_ago * 60_000) };
    });
    connections = (seed.calendars ?? []).map((c, i) => ({ team_id: teamId, state: "on", state_reason: null, last_read_at: null, created_at: at(-86_400_000 * (10 - i)), ...copy(c) }));
    targets = copy(seed.calendarTargets ?? {});
    bookings = copy(seed.bookings ?? {});
    starts.clear();
  }
  restore();

  const number = (id) => (fixtures.phoneNumbers ?? []).find((n) => n.id === id) ?? null;
  const receptionists = () => (typeof deps.receptionists === "function" ? deps.receptionists() : (fixtures.receptionist?.receptionists ?? []));
  const receptionistById = (id) => receptionists().find((r) => r.id === id) ?? null;
  const announce = (changes) => push({ type: "history_sync_frame", cursor: `receptionist-skills-${++frames}`, done: true, has_more: false, reset: false, changes });
  const upsert = (entity, row) => ({ entity, change_type: "upsert", entity_id: row.id, payload: copy(row) });
  const removal = (entity, row) => ({ entity, change_type: "delete", entity_id: row.id, payload: { id: row.id, team_id: teamId } });
  // A served file's address is the service's own, known once it listens.
  const fileOf = (s) => (s.file ? { ...s.file, url: s.file.url ?? `${url()}${FILE_PATH}` } : null);
  const sourceFor = (s, numberId) => ({ ...copy(s), file: fileOf(s), attached_to_receptionist: numberId ? (attached.get(s.id)?.has(numberId) ?? false) : false });
  const sourceRow = (s) => sourceFor(s, null);

  /** The receptionist's tool catalogue for a number: booking needs the number to book into a calendar. */
  function catalogue(numberId) {
    const booking = bookings[numberId];
    const bookable = Boolean(booking && connections.some((c) => c.id === booking.connection_id));
    return [
      { tool: "send_sms", name: "Send SMS", description: "Text the caller a message from this number.", available: true, requirement: null },
      { tool: "transfer_call", name: "Transfer call", description: "Put the caller through to someone on the team.", available: true, requirement: null },
      {
        tool: "book_appointment",
        name: "Book an appointment",
        description: "Find a free time and book the caller in.",
        available: bookable,
        requirement: bookable ? null : "Connect a calendar in Calendar below to book appointments",
      },
    ];
  }
  // The receptionist area answers each number's catalogue through this hook.
  deps.receptionistTools = catalogue;

  function validAction(a) {
    if (!isObject(a) || typeof a.id !== "string" || !TOOLS.has(a.tool)) return false;
    if (a.tool === "transfer_call" && a.targets !== undefined && !Array.isArray(a.targets)) return false;
    if (a.tool === "custom" && typeof a.tool_id !== "string") return false;
    return true;
  }

  function skillDraft(body) {
    if (!isObject(body) || blank(body.name) || blank(body.instructions)) return null;
    if (body.tools !== undefined && (!Array.isArray(body.tools) || !body.tools.every(validAction))) return null;
    return {
      name: body.name.trim(),
      emoji: typeof body.emoji === "string" && body.emoji.trim() !== "" ? body.emoji.trim() : "🎯",
      description: typeof body.description === "string" ? body.description.trim() : "",
      instructions: body.instructions.trim(),
      tools: copy(body.tools ?? []),
      ...(typeof body.position === "number" ? { position: body.position } : {}),
      ...(typeof body.enabled === "boolean" ? { enabled: body.enabled } : {}),
    };
  }

  function toolDraft(body) {
    return {
      name: body.name.trim(),
      slug: slugOf(body.name),
      description: body.description.trim(),
      url: body.url.trim(),
      parameters: (body.parameters ?? []).map((p) => ({ name: p.name, kind: p.kind ?? "string", description: typeof p.description === "string" ? p.description : "", required: p.required === true, example: typeof p.example === "string" ? p.example : "" })),
      body: typeof body.body === "string" ? body.body : "",
      ...(typeof body.position === "number" ? { position: body.position } : {}),
      ...(typeof body.enabled === "boolean" ? { enabled: body.enabled } : {}),
    };
  }

  const byPosition = (a, b) => a.position - b.position || a.created_at.localeCompare(b.created_at);
  const inReceptionist = (list, id) => list.filter((x) => x.receptionist_id === id).sort(byPosition).map(copy);

  const handlers = {
    listSkills({ params, route }) {
      if (!receptionistById(params.receptionist_id)) return fail(404, route.errors[404], "not_found");
      return ok({ skills: inReceptionist(skills, params.receptionist_id) });
    },
    createSkill({ params, body, route }) {
      if (!receptionistById(params.receptionist_id)) return fail(404, route.errors[404], "not_found");
      const draft = skillDraft(body);
      if (!draft) return fail(400, route.errors[400], "invalid_request");
      const s = { id: `sk_${randomUUID()}`, team_id: teamId, receptionist_id: params.receptionist_id, position: 0, enabled: true, created_at: stamp(), ...draft, updated_at: stamp() };
      skills.push(s);
      return ok(copy(s));
    },
    updateSkill({ params, body, route }) {
      const s = skills.find((x) => x.id === params.skill_id && x.receptionist_id === params.receptionist_id);
      if (!s) return fail(404, route.errors[404], "not_found");
      const draft = skillDraft(body);
      if (!draft) return fail(400, route.errors[400], "invalid_request");
      Object.assign(s, draft, { updated_at: stamp() });
      return ok(copy(s));
    },
    deleteSkill({ params, route }) {
      const s = skills.find((x) => x.id === params.skill_id && x.receptionist_id === params.receptionist_id);
      if (!s) return fail(404, route.errors[404], "not_found");
      skills = skills.filter((x) => x !== s);
      return ok({ id: s.id });
    },
    listCustomTools({ params, route }) {
      if (!receptionistById(params.receptionist_id)) return fail(404, route.errors[404], "not_found");
      return ok({ tools: inReceptionist(tools, params.receptionist_id) });
    },
    createCustomTool({ params, body, route }) {
      if (!receptionistById(params.receptionist_id)) return fail(404, route.errors[404], "not_found");
      const problem = toolProblem(body);
      if (problem) return fail(400, problem, "invalid_request");
      const t = { id: `ct_${randomUUID()}`, team_id: teamId, receptionist_id: params.receptionist_id, position: 0, enabled: true, created_at: stamp(), ...toolDraft(body), updated_at: stamp() };
      tools.push(t);
      return ok(copy(t));
    },
    updateCustomTool({ params, body, route }) {
      const t = tools.find((x) => x.id === params.tool_id && x.receptionist_id === params.receptionist_id);
      if (!t) return fail(404, route.errors[404], "not_found");
      const problem = toolProblem(body);
      if (problem) return fail(400, problem, "invalid_request");
      Object.assign(t, toolDraft(body), { updated_at: stamp() });
      return ok(copy(t));
    },
    deleteCustomTool({ params, route }) {
      const t = tools.find((x) => x.id === params.tool_id && x.receptionist_id === params.receptionist_id);
      if (!t) return fail(404, route.errors[404], "not_found");
      tools = tools.filter((x) => x !== t);
      return ok({ id: t.id });
    },

    // --- knowledge ---
    listKnowledgeSources: () => ok({ sources: sources.map(sourceRow) }),
    listReceptionistKnowledgeSources({ params, route }) {
      if (!number(params.phone_number_id)) return fail(404, route.errors[404], "not_found");
      return ok({ sources: sources.map((s) => sourceFor(s, params.phone_number_id)) });
    },
    attachKnowledgeSource: ({ params, route }) => setAttached(params, route, true),
    detachKnowledgeSource: ({ params, route }) => setAttached(params, route, false),
    createKnowledgeSource({ body, route }) {
      if (!isObject(body) || blank(body.name) || blank(body.content) || (body.source_type ?? "text") !== "text") return fail(400, route.errors[400], "invalid_request");
      const s = { id: `ks_${randomUUID()}`, team_id: teamId, name: body.name.trim(), description: "", source_type: "text", content: body.content, content_format: body.content_format === "html" ? "html" : "text", file: null, created_at: stamp(), updated_at: stamp() };
      sources.push(s);
      attached.set(s.id, new Set());
      announce([upsert("knowledge_source", sourceRow(s))]);
      return ok(sourceRow(s));
    },
    updateKnowledgeSource({ params, body, route }) {
      const s = sources.find((x) => x.id === params.source_id);
      if (!s) return fail(404, route.errors[404], "not_found");
      if (!isObject(body) || (body.name !== undefined && blank(body.name)) || (body.content !== undefined && typeof body.content !== "string")) return fail(400, route.errors[400], "invalid_request");
      if (s.source_type === "file" && body.content !== undefined) return fail(400, route.errors[400], "invalid_request");
      if (body.name !== undefined) s.name = body.name.trim();
      if (body.content !== undefined) s.content = body.content;
      if (body.content_format === "html" || body.content_format === "text") s.content_format = body.content_format;
      s.updated_at = stamp();
      announce([upsert("knowledge_source", sourceRow(s))]);
      return ok(sourceRow(s));
    },
    deleteKnowledgeSource({ params, route }) {
      const s = sources.find((x) => x.id === params.source_id);
      if (!s) return fail(404, route.errors[404], "not_found");
      sources = sources.filter((x) => x !== s);
      attached.delete(s.id);
      announce([removal("knowledge_source", s)]);
      return ok({ id: s.id });
    },

    // --- calendars ---
    listCalendars: () => ok({ calendars: connections.map(copy) }),
    listCalendarTargets({ params, route }) {
      const c = connections.find((x) => x.id === params.connection_id);
      if (!c) return fail(404, route.errors[404], "not_found");
      return ok({ targets: copy(targets[c.id] ?? []) });
    },
    connectCalendar({ body, route }) {
      if (!isObject(body) || body.provider !== "calcom" || typeof body.api_key !== "string" || !GOOD_KEY.test(body.api_key.trim())) return fail(400, route.errors[400], "invalid_key");
      const label = `cal.com/${body.api_key.trim().slice(9, 13).toLowerCase()}`;
      // A key of an account already connected brings that connection back.
      const existing = connections.find((c) => c.provider === "calcom" && c.account_label === label) ?? connections.find((c) => c.provider === "calcom" && c.state === "reconnect" && body.connection_id === c.id);
      const c = existing ?? { id: `cal_${randomUUID()}`, team_id: teamId, provider: "calcom", account_label: label, created_at: stamp() };
      Object.assign(c, { state: "on", state_reason: null, last_read_at: stamp() });
      if (!existing) {
        connections.push(c);
        targets[c.id] = [{ reference: "evt_intro", label: "Intro call", writable: true, duration_minutes: 30 }];
      }
      announce([upsert("calendar_connection", c)]);
      return ok(copy(c));
    },
    disconnectCalendar({ params, route }) {
      const c = connections.find((x) => x.id === params.connection_id);
      if (!c) return fail(404, route.errors[404], "not_found");
      connections = connections.filter((x) => x !== c);
      // Bookings keep naming it: the service stops offering their times.
      announce([removal("calendar_connection", c)]);
      return ok({ id: c.id });
    },
    switchCalendar({ params, body, route }) {
      const c = connections.find((x) => x.id === params.connection_id);
      if (!c) return fail(404, route.errors[404], "not_found");
      if (!isObject(body) || typeof body.on !== "boolean") return fail(400, "Invalid request body", "invalid_request");
      if (body.on && c.state === "reconnect") return fail(400, route.errors[400], "needs_reconnect");
      if (c.state !== "reconnect") c.state = body.on ? "on" : "off";
      announce([upsert("calendar_connection", c)]);
      return ok(copy(c));
    },
    startGoogle() {
      const state = randomUUID();
      starts.add(state);
      return ok({ authorize_url: `${GOOGLE_AUTHORIZE}?state=${state}` });
    },
    getNumberBooking({ params, route }) {
      if (!number(params.phone_number_id)) return fail(404, route.errors[404], "not_found");
      return ok(bookings[params.phone_number_id] ? copy(bookings[params.phone_number_id]) : null);
    },
    updateNumberBooking({ params, body }) {
      if (!number(params.phone_number_id)) return fail(404, "Not found", "not_found");
      const problem = bookingProblem(body);
      if (problem) return fail(400, problem, "invalid_request");
      bookings[params.phone_number_id] = {
        connection_id: body.connection_id,
        target_ref: body.target_ref,
        target_label: typeof body.target_label === "string" ? body.target_label : null,
        duration_minutes: body.duration_minutes,
        conflict_refs: [...(body.conflict_refs ?? [])],
        buffer_minutes: body.buffer_minutes,
        minimum_notice_minutes: body.minimum_notice_minutes,
        increment_minutes: body.increment_minutes,
        window_days: body.window_days,
        blocked_periods: copy(body.blocked_periods ?? []),
      };
      return ok(copy(bookings[params.phone_number_id]));
    },
  };

  function bookingProblem(body) {
    if (!isObject(body)) return "Invalid request body";
    const c = connections.find((x) => x.id === body.connection_id);
    if (!c) return "That calendar is not connected";
    const target = (targets[c.id] ?? []).find((t) => t.reference === body.target_ref);
    if (!target) return "That calendar is not one of this connection's";
    if (!target.writable) return "That calendar is read-only";
    const whole = (v) => Number.isInteger(v) && v >= 0;
    if (![body.duration_minutes, body.buffer_minutes, body.minimum_notice_minutes, body.increment_minutes, body.window_days].every(whole)) return "Invalid request body";
    const day = /^\d{4}-\d{2}-\d{2}$/;
    if (!Array.isArray(body.blocked_periods ?? []) || !(body.blocked_periods ?? []).every((p) => isObject(p) && day.test(p.from) && day.test(p.to) && p.from <= p.to)) return "Invalid request body";
    return null;
  }

  function setAttached(params, route, on) {
    const s = sources.find((x) => x.id === params.source_id);
    if (!number(params.phone_number_id) || !s) return fail(404, route.errors[404], "not_found");
    const set = attached.get(s.id) ?? new Set();
    if (on) set.add(params.phone_number_id);
    else set.delete(params.phone_number_id);
    attached.set(s.id, set);
    return ok(sourceFor(s, params.phone_number_id));
  }

  function serveFile(req, res) {
    const bytes = Buffer.from("%PDF-1.4\n1 0 obj<</Type/Catalog>>endobj\ntrailer<</Root 1 0 R>>\n%%EOF\n");
    res.writeHead(200, { "Content-Type": "application/pdf", "Content-Length": bytes.length, "Access-Control-Allow-Origin": "*", "Cache-Control": "no-store" });
    res.end(bytes);
  }

  return {
    handlers,
    files: { [FILE_PATH]: serveFile },
    control: {
      /** {state}: the Google sign-in page came back; the connection is added or switched on, live. */
      "POST calendars/google-return"(body) {
        const label = typeof body?.account === "string" ? body.account : "bookings@demo-team.test";
        let c = connections.find((x) => x.provider === "google" && x.account_label === label);
        if (!c) {
          c = { id: `cal_${randomUUID()}`, team_id: teamId, provider: "google", account_label: label, created_at: stamp() };
          connections.push(c);
          targets[c.id] = [{ reference: "primary", label: label, writable: true, duration_minutes: null }];
        }
        Object.assign(c, { state: "on", state_reason: null, last_read_at: stamp() });
        if (typeof body?.state === "string") starts.delete(body.state);
        announce([upsert("calendar_connection", c)]);
        return [200, { connection: copy(c) }];
      },
      "GET receptionist-skills": () => [200, { skills: copy(skills), tools: copy(tools), sources: sources.map(sourceRow), connections: copy(connections), bookings: copy(bookings) }],
    },
    seeds: () => [...connections.map((c) => upsert("calendar_connection", c)), ...sources.map((s) => upsert("knowledge_source", sourceRow(s)))],
    reset: restore,
  };
}
