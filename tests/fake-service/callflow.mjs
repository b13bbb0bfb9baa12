// The stand-in's call flows: one record per number with its published
// version, compiled nodes and canvas document. A publish names the version it
// was based on and is refused (409) when another one came in between; a
// teammate's publish comes through the control route. Every publish moves
// the number's `call_flow_version` and pushes the number row live, the way
// the pages learn that someone else published.
import { TARGET_ID, validTarget } from "./numbers.mjs";

const NODE_TYPES = new Set(["play_audio", "ring", "last_agent", "call_queue", "forward", "voicemail", "end_call", "dtmf_router", "dial_by_extension", "business_hours", "route_to_ai", "send_sms"]);
const STRATEGIES = new Set(["sequential", "random", "simultaneous"]);
const DAYS = ["Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"];
const SERVICE_TIME = /^([01]\d|2[0-3]):[0-5]\d:00$/;
const E164 = /^\+[1-9]\d{6,14}$/;
const SERVICE_MARK = "{service}";

const isObject = (v) => typeof v === "object" && v !== null && !Array.isArray(v);
const copy = (v) => structuredClone(v);
const ok = (data) => [200, { success: true, data }];
const fail = (status, title, detail = title, code = "invalid_request") => [status, { success: false, message: title, errors: [{ code, title, detail }] }];
const filled = (v) => typeof v === "string" && v.trim() !== "";
const idOrNull = (v) => v === null || v === undefined || filled(v);

function resolveRef(value, fixtures) {
  if (typeof value !== "string" || !value.startsWith("$")) return value;
  return value
    .slice(1)
    .split(".")
    .reduce((at, key) => (at == null ? undefined : at[key]), fixtures);
}

function validServiceDay(d) {
  if (!isObject(d) || !DAYS.includes(d.day_of_week) || typeof d.closed_all_day !== "boolean") return false;
  if (d.closed_all_day) return d.from_time === null && d.to_time === null;
  return SERVICE_TIME.test(d.from_time ?? "") && SERVICE_TIME.test(d.to_time ?? "") && d.from_time < d.to_time;
}

/** What is wrong with one step's own fields, or null. */
function fieldProblem(config, greetingKnown) {
  switch (config.node_type) {
    case "play_audio":
      return filled(config.sound_id) ? null : "A play step needs a sound";
    case "dtmf_router":
    case "dial_by_extension":
      return filled(config.prompt_sound_id) ? null : "A menu needs a prompt";
    case "ring": {
      if (!Array.isArray(config.targets) || config.targets.length === 0 || !config.targets.every(validTarget)) return "Invalid ring targets";
      const keys = config.targets.map((t) => `${t.kind}:${t[TARGET_ID[t.kind]]}`);
      if (new Set(keys).size !== keys.length) return "A ring target is listed twice";
      if (!STRATEGIES.has(config.ring_strategy)) return "Unknown ring strategy";
      return null;
    }
    case "last_agent":
      return config.announcement === null || config.announcement === undefined || filled(config.announcement) ? null : "A blank announcement";
    case "call_queue":
      return filled(config.call_queue_id) ? null : "A queue step needs a queue";
    case "forward":
      return E164.test(config.phone_number ?? "") ? null : "The forward number is not E.164";
    case "voicemail":
      if (config.voicemail_id === null || config.voicemail_id === undefined) return null;
      return filled(config.voicemail_id) && greetingKnown(config.voicemail_id) ? null : "Unknown voicemail greeting";
    case "business_hours":
      if (config.source === "configured") return null;
      if (config.source !== "custom") return "Unknown hours source";
      if (!Array.isArray(config.days) || config.days.length !== 7 || !config.days.every(validServiceDay)) return "Custom hours need all seven days as HH:MM:00";
      if (new Set(config.days.map((d) => d.day_of_week)).size !== 7) return "A day is listed twice";
      return config.special_dates === undefined || Array.isArray(config.special_dates) ? null : "Invalid special dates";
    case "route_to_ai":
      return config.first_message === undefined || filled(config.first_message) ? null : "A blank first message";
    case "send_sms":
      return filled(config.body) ? null : "A text needs a message";
    default:
      return null;
  }
}

/** Every branch of a step (the *_node_id members and a menu's mappings) must name a step or be null. */
function branchProblem(config, ids) {
  for (const [key, value] of Object.entries(config)) {
    if (key.endsWith("_node_id") && value !== null && !ids.has(value)) return `${key} names no step`;
  }
  if (config.node_type === "dtmf_router") {
    if (!isObject(config.mappings)) return "A menu needs its mappings";
    for (const [digit, value] of Object.entries(config.mappings)) if (!ids.has(value)) return `Key ${digit} names no step`;
  }
  return null;
}

/** The body's problem, or null: shape, node types, ids, branches, then each step's fields. */
export function publishProblem(body, greetingKnown = () => true) {
  if (!isObject(body) || !Number.isInteger(body.expected_version) || !Array.isArray(body.steps)) return "A publish names expected_version and steps";
  if (!idOrNull(body.root_node_id) || !(body.canvas === null || body.canvas === undefined || isObject(body.canvas))) return "A publish names expected_version and steps";
  const ids = new Set();
  for (const step of body.steps) {
    if (!isObject(step) || !filled(step.id) || !isObject(step.config)) return "A step needs an id and a config";
    if (!NODE_TYPES.has(step.config.node_type)) return `Unknown node type ${String(step.config.node_type)}`;
    if (ids.has(step.id)) return `Step ${step.id} is listed twice`;
    ids.add(step.id);
  }
  if (body.root_node_id && !ids.has(body.root_node_id)) return "root_node_id names no step";
  for (const step of body.steps) {
    const problem = branchProblem(step.config, ids) ?? fieldProblem(step.config, greetingKnown);
    if (problem) return problem;
  }
  return null;
}

/**
 * @param {{ fixtures: any, push: (message: any) => void, at: (offsetMs: number) => string, now?: () => Date, url?: () => string, greetingKnown?: (id: string) => boolean }} deps
 */
export function createCallFlowArea(deps) {
  const { fixtures, push, at, now = () => new Date(), url = () => "http://127.0.0.1" } = deps;
  const layout = fixtures.callFlow ?? { numbers: [], flows: [] };
  const userId = () => fixtures.account?.user?.id ?? "usr_demo";
  const numbers = () => (fixtures.phoneNumbers ?? []).map((n) => resolveRef(n, fixtures));
  const number = (id) => numbers().find((n) => n?.id === id) ?? null;
  let flows = new Map();
  let publishes = [];
  let frames = 0;

  // The new numbers join the shared list once, before the numbers area keeps
  // its copy for a reset, and every seeded flow's number carries its version.
  fixtures.phoneNumbers ??= [];
  for (const n of layout.numbers ?? []) if (!number(n.id)) fixtures.phoneNumbers.push(copy(n));
  for (const f of layout.flows ?? []) {
    const n = number(f.phone_number_id);
    if (!n) continue;
    n.call_flow_version = f.version;
    n.call_flow_id = f.id;
  }

  function restore() {
    flows = new Map();
    for (const f of layout.flows ?? []) {
      const { published_minutes_ago, ...rest } = copy(f);
      flows.set(f.phone_number_id, { ...rest, published_at: at(-Number(published_minutes_ago ?? 0) * 60_000) });
    }
    publishes = [];
  }
  restore();

  /** The number's flow; a number never published has version 0 and nothing else. */
  function flowOf(numberId) {
    let flow = flows.get(numberId);
    if (!flow) {
      flow = { phone_number_id: numberId, id: `cf_${numberId}`, version: 0, published_by: null, published_at: null, root_node_id: null, canvas: null, nodes: [] };
      flows.set(numberId, flow);
    }
    return flow;
  }
  const flowById = (id) => {
    for (const f of flows.values()) if (f.id === id) return f;
    const n = numbers().find((x) => x && `cf_${x.id}` === id);
    return n ? flowOf(n.id) : null;
  };

  /** Seeded documents name the service's own address with a mark, filled in once it listens. */
  const withAddress = (value) =>
    typeof value === "string" && value.startsWith(SERVICE_MARK)
      ? url() + value.slice(SERVICE_MARK.length)
      : Array.isArray(value)
        ? value.map(withAddress)
        : isObject(value)
          ? Object.fromEntries(Object.entries(value).map(([k, v]) => [k, withAddress(v)]))
          : value;
  const record = (f) => ({ id: f.id, version: f.version, published_by: f.published_by, published_at: f.published_at, root_node_id: f.root_node_id, canvas: withAddress(f.canvas) });

  /** A new version of the number's flow; the number row follows, pushed live unless told otherwise. */
  function published(n, flow, { by, root, canvas, nodes, announce = true }) {
    flow.version += 1;
    flow.published_by = by;
    flow.published_at = now().toISOString();
    flow.root_node_id = root;
    flow.canvas = canvas;
    flow.nodes = nodes;
    n.call_flow_version = flow.version;
    n.call_flow_id = flow.id;
    n.updated_at = flow.published_at;
    publishes.push({ phone_number_id: n.id, user_id: by, version: flow.version, announced: announce });
    if (announce) {
      push({
        type: "history_sync_frame",
        cursor: `callflow-${++frames}`,
        done: true,
        has_more: false,
        reset: false,
        changes: [{ entity: "phone_number", change_type: "upsert", entity_id: n.id, payload: copy(n) }],
      });
    }
  }

  const handlers = {
    getCallFlow({ params, route }) {
      const n = number(params.phone_number_id);
      return n ? ok(record(flowOf(n.id))) : fail(404, route.errors[404], route.errors[404], "not_found");
    },
    listNodes({ params, route }) {
      const flow = flowById(params.call_flow_id);
      return flow ? ok({ nodes: copy(flow.nodes) }) : fail(404, route.errors[404], route.errors[404], "not_found");
    },
    publishCallFlow({ params, body, route }) {
      const n = number(params.phone_number_id);
      if (!n) return fail(404, route.errors[404], route.errors[404], "not_found");
      const flow = flowOf(n.id);
      if (isObject(body) && Number.isInteger(body.expected_version) && body.expected_version !== flow.version) {
        return fail(409, route.errors[409], route.errors[409], "version_conflict");
      }
      const problem = publishProblem(body, (id) => deps.greetingKnown?.(id) ?? true);
      if (problem) return fail(400, route.errors[400], problem);
      const nodes = body.steps.map(({ id, config: { node_type, ...config } }) => ({ id, node_type, config }));
      published(n, flow, { by: userId(), root: body.root_node_id ?? null, canvas: body.canvas ?? null, nodes });
      return ok(record(flow));
    },
  };

  const control = {
    // A teammate publishes a version with one more step (an unconnected End call).
    "POST callflow/publish": (body) => {
      const n = number(body.phone_number_id);
      if (!n) return [404, { error: "unknown phone_number_id" }];
      const flow = flowOf(n.id);
      const id = `teammate_step_${flow.version + 1}`;
      const nodes = [...flow.nodes, { id, node_type: "end_call", config: { unavailable_sound_id: null } }];
      const canvas = isObject(flow.canvas)
        ? { ...flow.canvas, nodes: [...(flow.canvas.nodes ?? []), { id, position: { x: 320, y: 260 }, data: { kind: "end_call" } }] }
        : flow.canvas;
      published(n, flow, { by: typeof body.user_id === "string" ? body.user_id : "usr_sam", root: flow.root_node_id, canvas, nodes, announce: body.announce !== false });
      return [200, record(flow)];
    },
    "GET callflow": () => [200, { flows: [...flows.values()].map((f) => ({ phone_number_id: f.phone_number_id, ...record(f), nodes: f.nodes })), publishes }],
  };

  return { handlers, control, reset: restore };
}
