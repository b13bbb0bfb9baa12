// The REST routes of the operation table, answered from the fixtures.
import { randomBytes } from "node:crypto";
import { parseJson, readBody, redact, sendJson } from "./http-util.mjs";
import { takeRule } from "./state.mjs";
import { profilePatchProblem, signInToken } from "./team.mjs";
import { patchProfileOfUser, profileOfUser, signInAccount } from "./accounts.mjs";

function compile(route) {
  const names = [];
  const source = route.path.replace(/[.*+?^$()|[\]\\]/g, "\\$&").replace(/\{([^}]+)\}/g, (_, name) => {
    names.push(name);
    return "([^/]+)";
  });
  const literal = route.path.split("/").filter((s) => s && !s.startsWith("{")).length;
  return { ...route, regex: new RegExp(`^${source}$`), names, literal };
}

export function createRouter(routes) {
  // Literal segments win over placeholders ("/teams/contacts/import" over "/teams/contacts/{contact_id}").
  const compiled = routes.map(compile).sort((a, b) => b.literal - a.literal);
  return (method, pathname) => {
    for (const route of compiled) {
      if (route.method !== method) continue;
      const m = route.regex.exec(pathname);
      if (!m) continue;
      const params = Object.fromEntries(route.names.map((name, i) => [name, decodeURIComponent(m[i + 1])]));
      return { route, params };
    }
    return null;
  };
}

function lookup(root, dotted) {
  return dotted.split(".").reduce((value, key) => (value == null ? undefined : value[key]), root);
}

/** Fills "$a.b" references from the fixtures and "{name}" from the path values. */
export function resolveAnswer(value, fixtures, params) {
  if (typeof value === "string") {
    if (value.startsWith("$")) return resolveAnswer(lookup(fixtures, value.slice(1)), fixtures, params);
    return value.replace(/\{(\w+)\}/g, (whole, name) => params[name] ?? whole);
  }
  if (Array.isArray(value)) return value.map((item) => resolveAnswer(item, fixtures, params));
  if (value && typeof value === "object") {
    return Object.fromEntries(Object.entries(value).map(([k, v]) => [k, resolveAnswer(v, fixtures, params)]));
  }
  return value;
}

function failure(status, message, code) {
  return { success: false, message, errors: [{ code, detail: message, title: message }] };
}

function queryObject(searchParams) {
  const query = {};
  for (const key of new Set(searchParams.keys())) {
    const all = searchParams.getAll(key);
    query[key] = all.length === 1 ? all[0] : all;
  }
  return query;
}

function bearer(req) {
  const header = req.headers.authorization ?? "";
  return header.startsWith("Bearer ") ? header.slice(7) : null;
}

/** Answers that depend on the request rather than only on the fixtures. */
const special = {
  loginWithPassword({ req, body, fixtures, state, route }) {
    const { email, password } = body ?? {};
    const { account, refusal } = signInAccount(fixtures, email, password);
    if (!account) return refusal;
    const token = signInToken({ fixtures, req, body, userId: account.user.id });
    state.tokens.set(token, account.user.id);
    return [200, { success: true, data: { token, user: account.user } }];
  },
  // The signed-in user's profile: the fixture with the changes sent since the start.
  usersHandler({ req, fixtures, state }) {
    const own = profileOfUser(fixtures, state.tokens.get(bearer(req)));
    if (own) return [200, { success: true, data: own }];
    if (!fixtures.profile) return [200, { success: true, data: resolveAnswer(fixtures.answers?.usersHandler ?? null, fixtures, {}) }];
    return [200, { success: true, data: { ...fixtures.profile, ...state.profilePatch } }];
  },
  handler1({ req, body, fixtures, state }) {
    const problem = profilePatchProblem(body);
    if (problem) return [400, failure(400, problem, "invalid_request")];
    const patch = { ...body };
    if ("profile_photo" in patch) {
      patch.profile_photo_url = patch.profile_photo ? patch.profile_photo : null;
      delete patch.profile_photo;
    }
    const own = patchProfileOfUser(fixtures, state.tokens.get(bearer(req)), patch);
    if (own) return [200, { success: true, data: own }];
    Object.assign(state.profilePatch, patch);
    return [200, { success: true, data: { ...(fixtures.profile ?? {}), ...state.profilePatch } }];
  },
  logout({ req, state }) {
    state.tokens.delete(bearer(req));
    return [200, { success: true, data: null }];
  },
};

export function createRest({ routes, fixtures, state, timers, handlers = {}, observers = {} }) {
  const route = createRouter(routes);
  const signedOut = new Set(fixtures.signedOut ?? []);

  return async function handleRest(req, res, url) {
    const method = req.method ?? "GET";
    const match = route(method, url.pathname);
    const text = await readBody(req);
    const entry = {
      id: state.nextId++,
      method,
      path: url.pathname,
      template: match?.route.path ?? null,
      operation: match?.route.name ?? null,
      query: queryObject(url.searchParams),
      body: undefined,
      authorized: false,
      status: null,
      answered: null,
    };
    state.requests.push(entry);
    const reply = (status, body) => {
      entry.status = status;
      entry.answered = state.nextAnswer++;
      sendJson(res, status, body);
    };
    if (!match) return reply(404, failure(404, "Not Found", "not_found"));

    const { route: op, params } = match;
    let body;
    try {
      body = parseJson(text);
    } catch {
      return reply(400, failure(400, op.errors[400] ?? "Bad Request", "invalid_json"));
    }
    entry.body = redact(body);
    const token = bearer(req);
    entry.authorized = token !== null && state.tokens.has(token);

    const answer = () => {
      const fail = takeRule(state, "fail", entry);
      if (fail && typeof fail.page === "string") {
        // What a gateway in front of the service answers: a page, not the service's error list.
        entry.status = fail.status;
        entry.answered = state.nextAnswer++;
        res.writeHead(fail.status, { "Content-Type": "text/html; charset=utf-8", "Content-Length": Buffer.byteLength(fail.page) });
        return res.end(fail.page);
      }
      if (fail) {
        const message = op.errors[fail.status] ?? fail.message ?? "Fake failure";
        return reply(fail.status, fail.body ?? failure(fail.status, message, "fake_failure"));
      }
      if (op.token && !signedOut.has(op.name) && !entry.authorized) {
        return reply(401, failure(401, "Unauthorized", "unauthorized"));
      }
      const handler = handlers[op.name] ?? special[op.name];
      const context = { req, url, body, params, fixtures, state, route: op };
      const [status, answerBody] = handler
        ? handler(context)
        : [200, { success: true, data: op.name in (fixtures.answers ?? {}) ? resolveAnswer(fixtures.answers[op.name], fixtures, params) : null }];
      for (const observe of observers[op.name] ?? []) observe(context, status, answerBody);
      return reply(status, answerBody);
    };

    const afterDelay = () => {
      const delay = takeRule(state, "delay", entry);
      if (delay) timers.setTimeout(answer, delay.ms);
      else answer();
    };

    if (takeRule(state, "hold", entry)) {
      state.held.push({ id: entry.id, entry, release: afterDelay });
    } else {
      afterDelay();
    }
  };
}
