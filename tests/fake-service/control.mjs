// The control API under "/__control/": loopback only, for tests and people.
//   GET    /__control/requests            the request log (secrets redacted)
//   DELETE /__control/requests            empty the log
//   POST   /__control/fail   {target, status, body?, message?, page?, times?}   (page: an HTML answer, as a gateway's;
//                                  any rule: when? {field: value} of the request body;
//                                  after? that many matching requests pass first)
//   POST   /__control/delay  {target, ms, times?}
//   POST   /__control/hold   {target, times?}   hold replies until released
//   GET    /__control/held                the held requests, oldest first
//   POST   /__control/release {ids?}      send held replies in this order (all when absent)
//   DELETE /__control/rules               drop every fail, delay and hold rule
//   POST   /__control/reset               log, rules and tokens back to the start; held replies sent
//   GET    /__control/ws/frames           frames received on "/ws"
//   GET    /__control/ws/connections      open sockets: number, Origin, User-Agent, authenticated
//   POST   /__control/ws/push {message}   send a message to every authenticated page socket
//   POST   /__control/ws/sync {runs}      answer the next history-sync polls with these runs of frames
//   POST   /__control/ws/reconcile {drifted?, changes?}  the next reconcile digest and repair
//   GET    /__control/ws/acks             cursors the pages acknowledged
//   POST   /__control/ws/close {code, reason?}  close every socket with that code
//   POST   /__control/ws/drop             drop every socket without a closing handshake
//   POST   /__control/ws/fault {noAuthenticateReply?, dropPongs?, clockSkewMs?, rateLimitMs?}
//   POST   /__control/ring-status {ring_id, status?, http_status?}  what the call node answers for a ring
//                                  (status null and no http_status: back to "active")
//   GET    /__control/call-node/acks      the ring-status queries the call node answered
//   POST   /__control/calls/script {refuse?, unavailable?, neverAnswer?, noProgress?, prepareRingFailed?,
//                                   streamless?, endState?, iceServers?}  how the next call request goes
//   POST   /__control/calls/act {action, runner_id?, ...}  drop (resume?, refuse?), error, untyped_errors,
//                                   state {state}, end, cancel_ring on a live call (the latest by default)
//   GET    /__control/calls               every call: state, frames by type, DTMF, the peer's audio stats
//   GET    /__control/calls/ring-ops      ack_ring, reject_ring, get_ring_status, prepare_ring, acquire_ring seen
//   (calls/act "preview_clear": a preview's receptionist is interrupted: audio_clear and a pause)
//   GET    /__control/calls/previews      receptionist previews: the draft, the frames received (sizes, loud, bad), sent, clears
// A target is {operation} (the operation's name) and/or {method, path}
// (a concrete path or the route's template).
import { checkScript } from "./calls/call-runner.mjs";
import { isLoopback, parseJson, readBody, sendJson } from "./http-util.mjs";

const RULE_KINDS = {
  fail: (b) => Number.isInteger(b.status) && b.status >= 100 && b.status <= 599,
  delay: (b) => Number.isFinite(b.ms) && b.ms >= 0,
  hold: () => true,
};

function ruleOf(kind, body) {
  const rule = { kind };
  for (const key of ["operation", "method", "path", "when", "status", "body", "message", "page", "ms", "times", "after"]) {
    if (body[key] !== undefined) rule[key] = body[key];
  }
  return rule;
}

async function releaseInOrder(state, ids) {
  const order = ids ?? state.held.map((h) => h.id);
  const released = [];
  for (const id of order) {
    const index = state.held.findIndex((h) => h.id === id);
    if (index < 0) continue;
    const [held] = state.held.splice(index, 1);
    held.release();
    released.push(id);
    // Let this reply reach the socket before the next one is written.
    await new Promise((resolve) => setImmediate(resolve));
  }
  return released;
}

function handleSocketControl(socket, action, method, body, res) {
  if (!socket) return sendJson(res, 503, { error: "no socket" });
  if (action === "ws/frames" && method === "GET") return sendJson(res, 200, { frames: socket.frames() });
  if (action === "ws/acks" && method === "GET") return sendJson(res, 200, { acks: socket.acks() });
  if (action === "ws/connections" && method === "GET") return sendJson(res, 200, { connections: socket.connections() });
  if (method !== "POST") return sendJson(res, 404, { error: "unknown control action" });
  if (action === "ws/push") {
    if (typeof body.message?.type !== "string") return sendJson(res, 400, { error: "message needs a type" });
    socket.push(body.message);
  } else if (action === "ws/sync") {
    if (!Array.isArray(body.runs)) return sendJson(res, 400, { error: "give runs: a list of lists of frames" });
    socket.scriptSync(body.runs);
  } else if (action === "ws/reconcile") {
    socket.setReconcile({ drifted: body.drifted, changes: body.changes });
  } else if (action === "ws/close") {
    if (!Number.isInteger(body.code)) return sendJson(res, 400, { error: "give a close code" });
    socket.closeAll(body.code, body.reason);
  } else if (action === "ws/drop") {
    socket.dropAll();
  } else if (action === "ws/fault") {
    if (body.noAuthenticateReply !== undefined) socket.setNoAuthenticateReply(Boolean(body.noAuthenticateReply));
    if (body.dropPongs !== undefined) socket.setDropPongs(Boolean(body.dropPongs));
    if (Number.isFinite(body.clockSkewMs)) socket.setClockSkew(body.clockSkewMs);
    if (Number.isFinite(body.rateLimitMs)) socket.rateLimit(body.rateLimitMs);
  } else {
    return sendJson(res, 404, { error: "unknown control action" });
  }
  return sendJson(res, 200, { ok: true });
}

function scriptRingStatus(state, body, res) {
  if (typeof body.ring_id !== "string" || body.ring_id === "") return sendJson(res, 400, { error: "give a ring_id" });
  const status = body.status ?? null;
  const httpStatus = body.http_status ?? 200;
  if (status !== null && typeof status !== "string") return sendJson(res, 400, { error: "status is text" });
  if (!Number.isInteger(httpStatus) || httpStatus < 200 || httpStatus > 599) {
    return sendJson(res, 400, { error: "http_status is an HTTP status" });
  }
  if (status === null && httpStatus === 200) {
    state.ringStatuses.delete(body.ring_id);
  } else {
    state.ringStatuses.set(body.ring_id, { status: status ?? "active", httpStatus });
  }
  return sendJson(res, 200, { ok: true });
}

function handleCallControl(calls, action, method, body, res) {
  if (!calls) return sendJson(res, 503, { error: "no call runner" });
  if (action === "calls" && method === "GET") return sendJson(res, 200, { calls: calls.calls() });
  if (action === "calls/ring-ops" && method === "GET") return sendJson(res, 200, { ops: calls.ringOps() });
  if (action === "calls/previews" && method === "GET") return sendJson(res, 200, { previews: calls.previews?.() ?? [] });
  if (action === "calls/script" && method === "POST") {
    const problem = checkScript(body);
    if (problem) return sendJson(res, 400, { error: problem });
    calls.script(body);
    return sendJson(res, 200, { ok: true });
  }
  if (action === "calls/act" && method === "POST") {
    const problem = calls.act(body);
    if (problem) return sendJson(res, problem === "no call" ? 409 : 400, { error: problem });
    return sendJson(res, 200, { ok: true });
  }
  return sendJson(res, 404, { error: "unknown control action" });
}

export function createControl({ state, socket = () => null, calls = null, areas = null }) {
  return async function handleControl(req, res, url) {
    // Only local programs; a page in a browser (which always sends Origin on
    // such requests) may not steer the service.
    if (!isLoopback(req) || req.headers.origin !== undefined) {
      return sendJson(res, 403, { error: "control is for local programs only" });
    }
    let body;
    try {
      body = parseJson(await readBody(req)) ?? {};
    } catch {
      return sendJson(res, 400, { error: "body is not JSON" });
    }
    const action = url.pathname.slice("/__control/".length);
    const method = req.method;

    if (action.startsWith("ws/")) return handleSocketControl(socket(), action, method, body, res);
    if (action === "calls" || action.startsWith("calls/")) return handleCallControl(calls, action, method, body, res);
    if (action === "ring-status" && method === "POST") return scriptRingStatus(state, body, res);
    if (action === "call-node/acks" && method === "GET") return sendJson(res, 200, { acks: state.acks });
    if (action === "requests" && method === "GET") return sendJson(res, 200, { requests: state.requests });
    if (action === "requests" && method === "DELETE") {
      state.requests = [];
      return sendJson(res, 200, { ok: true });
    }
    if (action in RULE_KINDS && method === "POST") {
      if (body.operation === undefined && body.path === undefined) {
        return sendJson(res, 400, { error: "give operation or path" });
      }
      if (!RULE_KINDS[action](body)) return sendJson(res, 400, { error: `bad ${action} rule` });
      state.rules.push(ruleOf(action, body));
      return sendJson(res, 200, { ok: true });
    }
    if (action === "held" && method === "GET") {
      return sendJson(res, 200, {
        held: state.held.map(({ entry }) => ({ id: entry.id, method: entry.method, path: entry.path, operation: entry.operation })),
      });
    }
    if (action === "release" && method === "POST") {
      const released = await releaseInOrder(state, Array.isArray(body.ids) ? body.ids : undefined);
      return sendJson(res, 200, { released });
    }
    if (action === "rules" && method === "DELETE") {
      state.rules = [];
      return sendJson(res, 200, { ok: true });
    }
    const areaAction = areas?.control[`${method} ${action}`];
    if (areaAction) {
      const [status, json] = await areaAction(body, url);
      return sendJson(res, status, json);
    }
    if (action === "reset" && method === "POST") {
      await releaseInOrder(state);
      state.reset();
      calls?.reset();
      areas?.reset();
      return sendJson(res, 200, { ok: true });
    }
    return sendJson(res, 404, { error: "unknown control action" });
  };
}
