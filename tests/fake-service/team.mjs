// The stand-in's team: signed-in sessions (one recorded per sign-in, beside
// the seeded ones), members with their roles and extensions, invitations
// with a seat preview, member groups and roles. Writes answer the stored
// record and push the change to the pages; refusals follow the operation
// table (403 self or without the right, 404 unknown, 400 bad input).
import { randomUUID } from "node:crypto";
import { mintToken, tokenClaims } from "./tokens.mjs";

const ok = (data) => [200, { success: true, data }];
const fail = (status, text, code) => [status, { success: false, message: text, errors: [{ code, title: text, detail: text }] }];
const isObject = (v) => typeof v === "object" && v !== null && !Array.isArray(v);
const copy = (v) => structuredClone(v);
const EMAIL = /^[^\s@]+@[^\s@]+\.[^\s@]+$/;
const E164 = /^\+[1-9]\d{6,14}$/;
const PNG_DATA_URL = /^data:image\/png;base64,([A-Za-z0-9+/=]+)$/;
const PNG_MAGIC = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
const EXTENSION = /^\d{2,6}$/;

/** Each service's sign-in recorder, by its fixtures (the object the REST routes and the areas share). */
const recorders = new WeakMap();

function bearer(req) {
  const header = req?.headers?.authorization ?? "";
  return header.startsWith("Bearer ") ? header.slice(7) : null;
}

/**
 * A token for a password sign-in: the session is recorded with the client's
 * type, version and agent when the team area runs, so the pages' Sessions
 * list holds the place that just signed in.
 */
export function signInToken({ fixtures, req, body, userId }) {
  const record = recorders.get(fixtures);
  if (record) return record({ req, body, userId });
  return mintToken({ userId, sessionId: `ses_${randomUUID()}` });
}

/** Why a profile update is refused (the text of a 400), or null. */
export function profilePatchProblem(body) {
  if (!isObject(body)) return "Invalid request";
  if ("email" in body && (typeof body.email !== "string" || !EMAIL.test(body.email.trim()))) return "Not a valid email";
  if ("fallback_number" in body && body.fallback_number !== null && (typeof body.fallback_number !== "string" || !E164.test(body.fallback_number))) {
    return "The fallback number must be in E.164 form";
  }
  if ("profile_photo" in body && body.profile_photo !== "") {
    const match = typeof body.profile_photo === "string" ? PNG_DATA_URL.exec(body.profile_photo) : null;
    if (!match || !Buffer.from(match[1], "base64").subarray(0, 8).equals(PNG_MAGIC)) return "The photo must be a PNG image";
  }
  if ("ring_disabled_client_types" in body && !(Array.isArray(body.ring_disabled_client_types) && body.ring_disabled_client_types.every((t) => typeof t === "string"))) {
    return "Invalid request";
  }
  return null;
}

/**
 * @param {{ fixtures: any, push: (message: any) => void, at: (offsetMs: number) => string, now?: () => Date }} deps
 */
export function createTeamArea(deps) {
  const { fixtures, push, at, now = () => new Date(), revokeToken = () => {} } = deps;
  const seed = fixtures.team ?? {};
  const teamId = fixtures.account?.team?.id ?? "team_demo";
  const ownerId = () => fixtures.account?.user?.id ?? "usr_demo";
  const stamp = () => now().toISOString();
  fixtures.teamUsers ??= [];
  fixtures.memberGroups ??= [];
  const start = { members: copy(fixtures.teamUsers), groups: copy(fixtures.memberGroups) };
  let sessions = [];
  /** session id → the token it was signed in with. */
  const tokens = new Map();
  let roles = [];
  let seats = null;
  let frames = 0;

  function restore() {
    // In place: the list is the one the first sync and other areas read.
    fixtures.teamUsers.splice(0, fixtures.teamUsers.length, ...copy(start.members));
    fixtures.memberGroups.splice(0, fixtures.memberGroups.length, ...copy(start.groups));
    sessions = (seed.sessions ?? []).map((s) => {
      const { created_minutes_ago = 0, used_minutes_ago = 0, expires_in_minutes = 60 * 24 * 30, ...rest } = s;
      return {
        user_id: ownerId(),
        app_version: null,
        user_agent: null,
        ip_address: null,
        ...rest,
        created_at: at(-created_minutes_ago * 60_000),
        last_used_at: at(-used_minutes_ago * 60_000),
        expires_at: at(expires_in_minutes * 60_000),
      };
    });
    tokens.clear();
    roles = copy(seed.roles ?? []);
    seats = copy(seed.seats ?? null);
  }
  restore();

  const announce = (changes) => push({ type: "history_sync_frame", cursor: `team-${++frames}`, done: true, has_more: false, reset: false, changes });
  const upsert = (entity, payload) => ({ entity, change_type: "upsert", entity_id: payload.id, payload });
  const removal = (entity, id, extra = {}) => ({ entity, change_type: "delete", entity_id: id, payload: { id, ...extra } });

  recorders.set(fixtures, ({ req, body, userId }) => {
    const id = `ses_${randomUUID()}`;
    const token = mintToken({ userId, sessionId: id });
    const session = {
      id,
      user_id: userId,
      client_type: typeof body?.client_type === "string" ? body.client_type : "web",
      app_version: typeof body?.app_version === "string" ? body.app_version : null,
      user_agent: req?.headers?.["user-agent"] ?? null,
      ip_address: "127.0.0.1",
      created_at: stamp(),
      last_used_at: stamp(),
      expires_at: new Date(now().getTime() + 30 * 24 * 3600_000).toISOString(),
    };
    sessions.push(session);
    tokens.set(id, token);
    announce([upsert("session", session)]);
    return token;
  });

  // Who is asking: the token's user, else the account's.
  const callerId = (req) => tokenClaims(bearer(req))?.sub ?? ownerId();
  const member = (userId) => fixtures.teamUsers.find((u) => u.user_id === userId) ?? null;
  const roleOf = (userId) => member(userId)?.role ?? "member";
  const isAdmin = (userId) => ["admin", "owner"].includes(roleOf(userId));
  const pending = (u) => u.email_verified === false && u.role !== "owner";
  const touch = (u) => {
    u.updated_at = stamp();
    announce([upsert("team_user", u)]);
    return u;
  };

  const builtIn = () => roles.filter((r) => !r.custom_role_id);
  const customRole = (id) => roles.find((r) => r.custom_role_id === id) ?? null;
  /** The roles with their holders as the members say now. */
  const roleRecords = () =>
    roles.map((r) => ({
      ...copy(r),
      user_ids: fixtures.teamUsers
        .filter((u) => (r.custom_role_id ? u.custom_role_id === r.custom_role_id : u.role === r.role && !u.custom_role_id))
        .map((u) => u.user_id),
    }));
  const customizable = () => copy(seed.customizable ?? []);
  function roleProblem(body) {
    if (!isObject(body) || typeof body.name !== "string") return true;
    const name = body.name.trim();
    if (name === "" || name.length > 40) return true;
    if (body.description !== undefined && body.description !== null && (typeof body.description !== "string" || body.description.length > 200)) return true;
    if (!Array.isArray(body.permissions) || !body.permissions.every((p) => customizable().includes(p))) return true;
    const taken = roles.some((r) => r.custom_role_id !== body.custom_role_id && r.name.trim().toLowerCase() === name.toLowerCase());
    return taken;
  }

  function groupProblem(body) {
    return !isObject(body) || typeof body.name !== "string" || body.name.trim() === "" || (body.member_user_ids !== undefined && !Array.isArray(body.member_user_ids));
  }

  function previewStatuses(emails) {
    const seen = new Set();
    const taken = new Set((seed.takenEmails ?? []).map((e) => e.toLowerCase()));
    return emails.map((raw) => {
      const email = String(raw).trim();
      const key = email.toLowerCase();
      let status = "valid";
      const held = fixtures.teamUsers.find((u) => (u.email ?? "").toLowerCase() === key);
      if (!EMAIL.test(email)) status = "invalid_email";
      else if (seen.has(key)) status = "duplicate";
      else if (held) status = pending(held) ? "already_invited" : "already_member";
      else if (taken.has(key)) status = "email_taken";
      seen.add(key);
      return { email, status };
    });
  }

  function seatCost(newSeats) {
    const s = seats ?? { included_left: 0, monthly_per_seat: "0.00", today_per_seat: "0.00", next_billing_date: null };
    const included = Math.min(newSeats, s.included_left ?? 0);
    const charged = newSeats - included;
    const money = (each) => (Number(each) * charged).toFixed(2);
    return {
      new_seats: newSeats,
      included_seats: included,
      monthly_amount: money(s.monthly_per_seat ?? "0"),
      due_today_amount: money(s.today_per_seat ?? "0"),
      next_billing_date: s.next_billing_date ?? null,
    };
  }

  const emailsOf = (body) => (isObject(body) && Array.isArray(body.emails) && body.emails.every((e) => typeof e === "string") ? body.emails : null);

  const handlers = {
    revokeSession({ req, params, state, route }) {
      const session = sessions.find((s) => s.id === params.session_id);
      if (!session || session.user_id !== callerId(req)) return fail(404, route.errors[404], "not_found");
      sessions = sessions.filter((s) => s !== session);
      const token = tokens.get(session.id);
      if (token) state.tokens.delete(token);
      tokens.delete(session.id);
      announce([removal("session", session.id, { user_id: session.user_id })]);
      // As the service does, the signed-out device's socket closes as an authentication failure at once.
      if (token) revokeToken(token);
      return ok({ id: session.id });
    },

    listTeamUsers() {
      return ok(copy(fixtures.teamUsers));
    },
    promoteUser({ req, params, route }) {
      const me = callerId(req);
      if (!isAdmin(me) || params.user_id === me) return fail(403, route.errors[403], "forbidden");
      const u = member(params.user_id);
      if (!u || u.role !== "member") return fail(404, route.errors[404], "not_found");
      u.role = "admin";
      u.custom_role_id = null;
      return ok(copy(touch(u)));
    },
    demoteUser({ req, params, route }) {
      const me = callerId(req);
      if (roleOf(me) !== "owner" || params.user_id === me) return fail(403, route.errors[403], "forbidden");
      const u = member(params.user_id);
      if (!u || u.role !== "admin") return fail(404, route.errors[404], "not_found");
      u.role = "member";
      return ok(copy(touch(u)));
    },
    transferOwnership({ req, params, state, route }) {
      const me = callerId(req);
      if (roleOf(me) !== "owner" || params.user_id === me) return fail(403, route.errors[403], "forbidden");
      const u = member(params.user_id);
      if (!u) return fail(404, route.errors[404], "not_found");
      const self = member(me);
      u.role = "owner";
      u.custom_role_id = null;
      touch(u);
      if (self) {
        self.role = "admin";
        touch(self);
      }
      if (me === ownerId()) Object.assign(state.profilePatch, { is_owner: false, is_team_creator: false, is_admin: true });
      return ok(copy(u));
    },
    removeUser({ req, params, route }) {
      const me = callerId(req);
      if (!isAdmin(me) || params.user_id === me) return fail(403, route.errors[403], "forbidden");
      const u = member(params.user_id);
      if (!u) return fail(404, route.errors[404], "not_found");
      if (u.role === "owner") return fail(403, route.errors[403], "forbidden");
      fixtures.teamUsers.splice(fixtures.teamUsers.indexOf(u), 1);
      announce([removal("team_user", u.id, { team_id: teamId })]);
      return ok({ user_id: u.user_id });
    },
    resendInvite({ req, params, route }) {
      if (!isAdmin(callerId(req))) return fail(403, route.errors[403], "forbidden");
      const u = member(params.user_id);
      if (!u || !pending(u)) return fail(404, route.errors[404], "not_found");
      return ok({ user_id: u.user_id });
    },
    setExtension({ req, params, body, route }) {
      if (!isAdmin(callerId(req))) return fail(403, "Admin access required", "forbidden");
      const u = member(params.user_id);
      if (!u) return fail(404, route.errors[404], "not_found");
      const raw = isObject(body) ? body.extension : undefined;
      const extension = raw === null || raw === "" ? null : raw;
      if (extension !== null && (typeof extension !== "string" || !EXTENSION.test(extension))) return fail(400, route.errors[400], "invalid_extension");
      if (extension !== null && fixtures.teamUsers.some((o) => o !== u && o.extension === extension)) return fail(400, route.errors[400], "extension_taken");
      u.extension = extension;
      return ok(copy(touch(u)));
    },
    sendPasswordReset({ params, route }) {
      if (!member(params.user_id)) return fail(404, route.errors[404], "not_found");
      return ok({ sent: true });
    },
    previewInvites({ req, body, route }) {
      if (!isAdmin(callerId(req))) return fail(403, route.errors[403], "forbidden");
      const emails = emailsOf(body);
      if (!emails) return fail(400, route.errors[400], "invalid_request");
      const results = previewStatuses(emails);
      return ok({ results, seats: seatCost(results.filter((r) => r.status === "valid").length) });
    },
    inviteUser({ req, body, route }) {
      if (!isAdmin(callerId(req))) return fail(403, route.errors[403], "forbidden");
      // No list of addresses invites nobody.
      const emails = emailsOf(body) ?? [];
      const invited = previewStatuses(emails).filter((r) => r.status === "valid").map((r) => r.email);
      const made = invited.map((email) => {
        const userId = `usr_${randomUUID().slice(0, 8)}`;
        return { id: `tu_${userId.slice(4)}`, team_id: teamId, user_id: userId, email, name: null, email_verified: false, role: "member", extension: null, joined_at: stamp(), updated_at: stamp() };
      });
      fixtures.teamUsers.push(...made);
      if (made.length > 0) announce(made.map((u) => upsert("team_user", u)));
      return ok({ invited: made.length, emails: invited });
    },

    listMemberGroups() {
      return ok({ groups: copy(fixtures.memberGroups) });
    },
    createMemberGroup({ req, body, route }) {
      if (!isAdmin(callerId(req))) return fail(403, route.errors[403], "forbidden");
      if (groupProblem(body)) return fail(400, route.errors[400], "invalid_request");
      const group = {
        id: `mg_${randomUUID().slice(0, 8)}`,
        team_id: teamId,
        name: body.name.trim(),
        emoji: typeof body.emoji === "string" && body.emoji ? body.emoji : null,
        created_by_user_id: callerId(req),
        member_user_ids: [...(body.member_user_ids ?? [])],
        created_at: stamp(),
        updated_at: stamp(),
      };
      fixtures.memberGroups.push(group);
      announce([upsert("member_group", group)]);
      return ok(copy(group));
    },
    updateMemberGroup({ req, params, body, route }) {
      if (!isAdmin(callerId(req))) return fail(403, route.errors[403], "forbidden");
      const group = fixtures.memberGroups.find((g) => g.id === params.group_id);
      if (!group) return fail(404, route.errors[404], "not_found");
      if (groupProblem(body)) return fail(400, route.errors[400], "invalid_request");
      Object.assign(group, { name: body.name.trim(), emoji: typeof body.emoji === "string" && body.emoji ? body.emoji : null, member_user_ids: [...(body.member_user_ids ?? [])], updated_at: stamp() });
      announce([upsert("member_group", group)]);
      return ok(copy(group));
    },
    deleteMemberGroup({ req, params, route }) {
      if (!isAdmin(callerId(req))) return fail(403, route.errors[403], "forbidden");
      const index = fixtures.memberGroups.findIndex((g) => g.id === params.group_id);
      if (index < 0) return fail(404, route.errors[404], "not_found");
      const [group] = fixtures.memberGroups.splice(index, 1);
      announce([removal("member_group", group.id, { team_id: teamId })]);
      return ok({ id: group.id });
    },

    listRoles() {
      return ok({ roles: roleRecords(), customizable: customizable() });
    },
    createRole({ req, body, route }) {
      if (!isAdmin(callerId(req))) return fail(403, "Admin access required", "forbidden");
      if (roleProblem(body)) return fail(400, route.errors[400], "invalid_role");
      const role = { role: "member", custom_role_id: `cr_${randomUUID().slice(0, 8)}`, name: body.name.trim(), description: body.description?.trim() || null, permissions: [...new Set(body.permissions)] };
      roles.push(role);
      return ok(roleRecords().find((r) => r.custom_role_id === role.custom_role_id));
    },
    replaceRole({ req, params, body, route }) {
      if (!isAdmin(callerId(req))) return fail(403, "Admin access required", "forbidden");
      const role = customRole(params.role_id);
      if (!role) return fail(404, route.errors[404], "not_found");
      if (roleProblem({ ...body, custom_role_id: role.custom_role_id })) return fail(400, route.errors[400], "invalid_role");
      Object.assign(role, { name: body.name.trim(), description: body.description?.trim() || null, permissions: [...new Set(body.permissions)] });
      return ok(roleRecords().find((r) => r.custom_role_id === role.custom_role_id));
    },
    deleteRole({ req, params, route }) {
      if (!isAdmin(callerId(req))) return fail(403, "Admin access required", "forbidden");
      const role = customRole(params.role_id);
      if (!role) return fail(404, route.errors[404], "not_found");
      roles = roles.filter((r) => r !== role);
      // Its holders become plain members.
      for (const u of fixtures.teamUsers.filter((x) => x.custom_role_id === role.custom_role_id)) {
        u.custom_role_id = null;
        touch(u);
      }
      return ok({ custom_role_id: role.custom_role_id });
    },
    assignRole({ req, params, body, route }) {
      const me = callerId(req);
      if (!isAdmin(me)) return fail(403, route.errors[403], "forbidden");
      if (!isObject(body) || typeof body.role !== "string") return fail(400, route.errors[400], "invalid_request");
      const customId = body.custom_role_id ?? null;
      if (body.role === "owner" || (customId !== null && body.role !== "member")) return fail(400, route.errors[400], "invalid_role");
      const u = member(params.user_id);
      const known = customId === null ? builtIn().some((r) => r.role === body.role) : customRole(customId) !== null;
      if (!u || !known) return fail(404, route.errors[404], "not_found");
      if (params.user_id === me || u.role === "owner" || (u.role === "admin" && roleOf(me) !== "owner")) return fail(403, route.errors[403], "forbidden");
      u.role = body.role;
      u.custom_role_id = customId;
      touch(u);
      return ok({ role: u.role, custom_role_id: customId });
    },
  };

  return {
    handlers,
    control: {
      // The seat prices the invitation preview shows; null answers no seat cost at all.
      "POST team/seats": (body) => {
        seats = body?.seats ?? null;
        return [200, { seats }];
      },
      "GET team/sessions": () => [200, { sessions: copy(sessions) }],
      "GET team/roles": () => [200, { roles: roleRecords() }],
    },
    seeds: () => sessions.map((s) => upsert("session", s)),
    reset: restore,
  };
}
