// The stand-in's accounts: the demo owner (onboarded) and the people of
// fixtures/accounts.json, with sign-up, the e-mail and phone codes, password
// reset links, team invitations and each account's onboarding status. What
// the service would send by e-mail or text is kept per address and shown at
// GET /__control/accounts/mail?email=.
//
// The REST core finds the account behind a sign-in or a token through
// `signInAccount` and `accountOfUser` (keyed by the service's fixtures), so
// tokens name their account and the socket, the profile and the first sync
// follow it. Another account is one `addAccount` away (a fresh owner for a
// test of its own).
import { randomBytes } from "node:crypto";

const ok = (data) => [200, { success: true, data }];
const refuse = (status, message, code = "invalid_request") => [status, { success: false, message, errors: [{ code, title: message, detail: message }] }];

const EMAIL = /^[^\s@]+@[^\s@]+\.[^\s@]+$/;
const E164 = /^\+[1-9]\d{6,14}$/;
const MIN_PASSWORD = 8;
/** A code or link may be asked for again after this long. */
const DEFAULT_RESEND_SECONDS = 60;
const RESET_LINK_MS = 3600_000;
/** Countries whose regulator asks a new owner for documents before a number. */
const DOCUMENT_COUNTRIES = new Set(["GB"]);
const VERIFY_FIRST = "Please verify your email before signing in";

const byFixtures = new WeakMap();

/** The accounts of the service these fixtures belong to (null before its area is built). */
function registryOf(fixtures) {
  return byFixtures.get(fixtures) ?? null;
}

/**
 * Sign-in with e-mail and password: {account} when they match a verified
 * account, else {status, body} to answer.
 */
export function signInAccount(fixtures, email, password) {
  const accounts = registryOf(fixtures);
  const account = typeof email === "string" ? accounts?.find(email) : null;
  if (!account || account.password !== password) return { refusal: refuse(400, "Invalid credentials", "invalid_credentials") };
  if (!account.verified) return { refusal: refuse(400, VERIFY_FIRST, "email_not_verified") };
  return { account };
}

/** The account of a user id, or null. */
export function accountOfUser(fixtures, userId) {
  return registryOf(fixtures)?.byUser(userId) ?? null;
}

/** The profile of an account other than the demo's (whose profile the fixtures hold), or null. */
export function profileOfUser(fixtures, userId) {
  return registryOf(fixtures)?.profile(userId) ?? null;
}

/** Applies a profile change to an account other than the demo's; null for the demo's. */
export function patchProfileOfUser(fixtures, userId, patch) {
  return registryOf(fixtures)?.patchProfile(userId, patch) ?? null;
}

/**
 * The account signed in on a request (its bearer token) when it belongs to a
 * team other than the demo's, else null: the demo team's people, or a call
 * without a sign-in, keep what the fixtures say.
 */
export function otherTeamAccountOfRequest(fixtures, ctx) {
  const userId = ctx?.state?.tokens?.get?.(bearer(ctx.req));
  if (!userId || isDemoUser(fixtures, userId)) return null;
  const account = accountOfUser(fixtures, userId) ?? { user: { id: userId, team_id: null }, team: { id: null } };
  return account.team.id === (fixtures.account?.team?.id ?? "team_demo") ? null : account;
}

/** Whether the user is the demo owner, whose screens the fixtures fill. */
export function isDemoUser(fixtures, userId) {
  return userId === (fixtures.account?.user?.id ?? "usr_demo");
}

const freshStatus = () => ({
  usage_type: null,
  phone_verification_required: true,
  phone_verified: false,
  documents: "not_asked",
  owed_a_number: true,
  onboarding_completed: false,
  country: null,
  setup_window_owed: false,
});

const doneStatus = () => ({
  usage_type: "business",
  phone_verification_required: false,
  phone_verified: true,
  documents: "approved",
  owed_a_number: false,
  onboarding_completed: true,
  country: null,
  setup_window_owed: false,
});

/**
 * @param {{ fixtures: any, now?: () => Date, demoVerification?: { documents(): string, country: string | null } }} deps
 *   demoVerification: the demo team's documents, kept by the search and banners area.
 */
export function createAccountsArea(deps) {
  const { fixtures } = deps;
  const now = () => (deps.now?.() ?? new Date()).getTime();
  const seed = fixtures.accounts ?? {};
  const demo = fixtures.account ?? {};
  let accounts = new Map();
  let invites = new Map();
  let resets = new Map();
  let mail = new Map();
  let resendSeconds = DEFAULT_RESEND_SECONDS;
  let lastSent = new Map();
  const bought = new Map();

  const key = (email) => String(email).trim().toLowerCase();

  function addAccount({ email, password, verified = true, onboarded = false, user = {}, team = {}, status = {} }) {
    const id = user.id ?? `usr_${randomBytes(6).toString("hex")}`;
    const teamId = user.team_id ?? team.id ?? `team_${randomBytes(6).toString("hex")}`;
    const account = {
      email: key(email),
      password,
      verified,
      user: { email: key(email), first_name: null, last_name: null, full_name: null, role: "owner", ...user, id, team_id: teamId },
      team: { name: null, ...team, id: teamId },
      status: { ...(onboarded ? doneStatus() : freshStatus()), ...status },
      profilePatch: {},
      codes: { registration: null, phone: null },
      numbers: [],
    };
    account.user.verified = verified;
    accounts.set(account.email, account);
    return account;
  }

  function start() {
    accounts = new Map();
    invites = new Map((seed.invites ?? []).map((invite) => [invite.token, { ...invite }]));
    resets = new Map();
    mail = new Map();
    lastSent = new Map();
    resendSeconds = DEFAULT_RESEND_SECONDS;
    bought.clear();
    if (demo.email) {
      addAccount({ email: demo.email, password: demo.password, verified: true, onboarded: true, user: demo.user, team: demo.team, status: fixtures.answers?.onboardingStatus ?? {} });
    }
    for (const person of seed.people ?? []) addAccount(structuredClone(person));
  }
  start();

  const registry = {
    find: (email) => accounts.get(key(email)) ?? null,
    byUser: (userId) => [...accounts.values()].find((a) => a.user.id === userId) ?? null,
  };
  registry.profile = (userId) => {
    const account = registry.byUser(userId);
    return account && !isDemoUser(fixtures, userId) ? profileOf(account) : null;
  };
  registry.patchProfile = (userId, patch) => {
    const account = registry.byUser(userId);
    if (!account || isDemoUser(fixtures, userId)) return null;
    Object.assign(account.profilePatch, patch);
    if (typeof patch.full_name === "string") account.user.full_name = patch.full_name;
    return profileOf(account);
  };
  byFixtures.set(fixtures, registry);

  function send(email, letter) {
    const list = mail.get(key(email)) ?? [];
    list.push({ ...letter, to: key(email), at: new Date(now()).toISOString() });
    mail.set(key(email), list);
  }

  const newCode = () => String(100000 + (randomBytes(4).readUInt32BE() % 900000));

  /** A code again only once the wait is over: {sent, resend_available_in}. */
  function throttled(slot, deliver) {
    const last = lastSent.get(slot);
    const waitMs = resendSeconds * 1000;
    if (last !== undefined && now() - last < waitMs) {
      return { sent: false, resend_available_in: Math.ceil((waitMs - (now() - last)) / 1000) };
    }
    lastSent.set(slot, now());
    deliver();
    return { sent: true, resend_available_in: resendSeconds };
  }

  function sendRegistrationCode(account) {
    account.codes.registration = newCode();
    send(account.email, { kind: "registration_code", code: account.codes.registration });
  }

  const accountOfRequest = (ctx) => {
    const userId = ctx.state?.tokens?.get?.(bearer(ctx.req));
    return userId ? registry.byUser(userId) : null;
  };

  function statusOf(account) {
    const status = { ...account.status };
    // Nothing left to do is a finished onboarding.
    const owesNothing =
      status.usage_type && !(status.phone_verification_required && !status.phone_verified) && status.documents !== "owed" && status.documents !== "in_review" && !status.owed_a_number;
    if (owesNothing) status.onboarding_completed = true;
    if (isDemoUser(fixtures, account.user.id) && deps.demoVerification) {
      status.documents = deps.demoVerification.documents();
      status.country = deps.demoVerification.country;
    }
    return status;
  }

  const isOwner = (account) => account.user.role === "owner";

  const handlers = {
    register({ body }) {
      const { email, password } = body ?? {};
      if (typeof email !== "string" || !EMAIL.test(email.trim()) || typeof password !== "string" || password.length < MIN_PASSWORD) {
        return refuse(400, "Invalid input");
      }
      if (registry.find(email)) return refuse(409, "User already exists", "user_exists");
      const account = addAccount({ email, password, verified: false });
      lastSent.set(`registration:${account.email}`, now());
      sendRegistrationCode(account);
      return ok({ email: account.email });
    },
    verifyAccount({ body }) {
      const account = registry.find(body?.email ?? "");
      if (!account) return refuse(404, "User not found", "not_found");
      if (account.verified) return ok({ verified: true });
      if (typeof body?.code !== "string" || body.code !== account.codes.registration) return refuse(400, "Invalid or expired code", "invalid_code");
      account.verified = true;
      account.user.verified = true;
      account.codes.registration = null;
      return ok({ verified: true });
    },
    resendCode({ body }) {
      const account = registry.find(body?.email ?? "");
      if (!account) return refuse(404, "User not found", "not_found");
      if (body?.code_type !== "Registration") return refuse(400, "Invalid request");
      return ok(throttled(`registration:${account.email}`, () => sendRegistrationCode(account)));
    },
    resetPassword({ body }) {
      const email = body?.email;
      if (typeof email !== "string" || email.trim() === "") return refuse(400, "Invalid request");
      // The answer is the same for any address, so it tells nobody who has an account.
      const account = registry.find(email);
      if (account) {
        const token = randomBytes(18).toString("base64url");
        resets.set(token, { email: account.email, expiresAt: now() + RESET_LINK_MS, used: false });
        send(account.email, { kind: "reset_link", token, link: `/reset-password?token=${token}` });
      }
      return ok({ sent: true });
    },
    resetInfo({ url }) {
      const reset = liveReset(url.searchParams.get("token"));
      if (!reset) return refuse(401, "Invalid or expired link", "invalid_link");
      return ok({ email: reset.email });
    },
    confirmResetPassword({ body }) {
      const reset = liveReset(body?.token);
      if (!reset) return refuse(401, "Invalid or expired link", "invalid_link");
      if (typeof body?.new_password !== "string" || body.new_password.length < MIN_PASSWORD) return refuse(400, "Invalid request");
      const account = registry.find(reset.email);
      if (!account) return refuse(401, "Invalid or expired link", "invalid_link");
      account.password = body.new_password;
      reset.used = true;
      return ok({ reset: true });
    },
    joinInfo({ url }) {
      const invite = invites.get(url.searchParams.get("token") ?? "");
      if (!invite) return refuse(404, "Unknown invite token", "not_found");
      return ok({ state: inviteState(invite), email: invite.email, team_name: teamName(invite.team_id) });
    },
    setPassword({ body }) {
      const invite = invites.get(typeof body?.code === "string" ? body.code : "");
      if (!invite || inviteState(invite) !== "valid" || key(body?.email ?? "") !== key(invite.email)) return refuse(400, "Invalid request or code", "invalid_code");
      if (typeof body?.new_password !== "string" || body.new_password.length < MIN_PASSWORD) return refuse(400, "Invalid request or code");
      addAccount({ email: invite.email, password: body.new_password, verified: true, onboarded: true, user: { role: "member", team_id: invite.team_id }, team: { id: invite.team_id, name: teamName(invite.team_id) } });
      return ok({ joined: true });
    },
    // The owner closed the set-up window: it is no longer owed (members may not).
    setupWindowDone(ctx) {
      const account = accountOfRequest(ctx);
      if (!account) return refuse(401, "Unauthorized", "unauthorized");
      if (!isOwner(account)) return refuse(403, "Admin access required", "forbidden");
      account.status.setup_window_owed = false;
      return ok(statusOf(account));
    },
    onboardingStatus(ctx) {
      const account = accountOfRequest(ctx);
      if (!account) return refuse(401, "Unauthorized", "unauthorized");
      return ok(statusOf(account));
    },
    setUsageType(ctx) {
      const account = accountOfRequest(ctx);
      if (!account) return refuse(401, "Unauthorized", "unauthorized");
      if (!isOwner(account)) return refuse(403, "Admin access required", "forbidden");
      const usage = ctx.body?.usage_type;
      if (usage !== "business" && usage !== "personal") return refuse(400, "Invalid request");
      account.status.usage_type = usage;
      return ok(statusOf(account));
    },
    onboardingProfile(ctx) {
      const account = accountOfRequest(ctx);
      if (!account) return refuse(401, "Unauthorized", "unauthorized");
      if (!isOwner(account)) return refuse(403, "Admin access required", "forbidden");
      const body = ctx.body ?? {};
      if (typeof body.full_name !== "string" || body.full_name.trim() === "") return refuse(400, "Invalid request");
      account.user.full_name = body.full_name.trim();
      account.profilePatch.full_name = account.user.full_name;
      if (typeof body.company_name === "string") account.team.name = body.company_name;
      if (typeof body.company_country === "string") {
        account.status.country = body.company_country.toUpperCase();
        if (DOCUMENT_COUNTRIES.has(account.status.country) && account.status.documents === "not_asked") account.status.documents = "owed";
      }
      return ok(statusOf(account));
    },
    sendPhoneCode(ctx) {
      const account = accountOfRequest(ctx);
      if (!account) return refuse(401, "Unauthorized", "unauthorized");
      const phone = ctx.body?.phone_number;
      if (typeof phone !== "string" || !E164.test(phone)) return refuse(400, "Invalid request");
      return ok(
        throttled(`phone:${account.email}`, () => {
          account.codes.phone = newCode();
          send(account.email, { kind: "phone_code", phone_number: phone, code: account.codes.phone });
        }),
      );
    },
    verifyPhone(ctx) {
      const account = accountOfRequest(ctx);
      if (!account) return refuse(401, "Unauthorized", "unauthorized");
      if (!account.codes.phone || ctx.body?.code !== account.codes.phone) return refuse(400, "Invalid or expired code", "invalid_code");
      account.codes.phone = null;
      account.status.phone_verified = true;
      return ok(statusOf(account));
    },
  };

  function liveReset(token) {
    const reset = typeof token === "string" ? resets.get(token) : undefined;
    if (!reset || reset.used || now() > reset.expiresAt) return null;
    return reset;
  }

  function inviteState(invite) {
    if (registry.find(invite.email)) return "already_joined";
    return invite.state === "expired" ? "expired" : "valid";
  }

  function teamName(teamId) {
    if (teamId === demo.team?.id) return demo.team?.name ?? null;
    return [...accounts.values()].find((a) => a.team.id === teamId)?.team.name ?? null;
  }

  /** What other areas' answers mean for the account that asked. */
  const observe = {
    purchasePoolNumber(ctx, status, body) {
      const account = accountOfRequest(ctx);
      if (!account || status >= 300) return;
      // The answer names the bought number (`phone_number_id`, or a record with `id`).
      const data = body?.data && typeof body.data === "object" ? body.data : {};
      const id = data.phone_number_id ?? data.id ?? `pn_${account.numbers.length + 1}`;
      const { phone_number_id: _id, ...fields } = data;
      account.numbers.push({ team_id: account.team.id, status: true, ...fields, id });
      account.status.owed_a_number = false;
    },
    submitCompliance(ctx, status) {
      const account = accountOfRequest(ctx);
      if (!account || status >= 300 || isDemoUser(fixtures, account.user.id)) return;
      account.status.documents = "in_review";
    },
  };

  const control = {
    /** Adds an account: {email, password, verified?, onboarded?, status?, user?}; a verified, fresh owner by default. */
    "POST accounts": (body) => {
      if (typeof body?.email !== "string" || !EMAIL.test(body.email.trim()) || typeof body?.password !== "string") return [400, { error: "give email and password" }];
      if (registry.find(body.email)) return [409, { error: "that address has an account" }];
      const account = addAccount({ email: body.email, password: body.password, verified: body.verified ?? true, onboarded: body.onboarded ?? false, status: body.status ?? {}, user: body.user ?? {} });
      return [200, { user: account.user, status: statusOf(account) }];
    },
    /** What was sent to an address: registration and phone codes, reset links. */
    "GET accounts/mail": (_body, url) => {
      const email = url?.searchParams.get("email") ?? "";
      return [200, { mail: mail.get(key(email)) ?? [] }];
    },
    /** Changes an account's onboarding status: {email, documents?, …} (the end of a review). */
    "POST accounts/status": (body) => {
      const account = registry.find(body?.email ?? "");
      if (!account) return [404, { error: "no such account" }];
      const { email: _email, ...fields } = body;
      Object.assign(account.status, fields);
      return [200, { status: statusOf(account) }];
    },
    /** How long a code waits before it may be sent again; forgets earlier sends. */
    "POST accounts/resend": (body) => {
      const seconds = Number(body?.seconds);
      if (!Number.isInteger(seconds) || seconds < 0) return [400, { error: "seconds is a whole number" }];
      resendSeconds = seconds;
      lastSent = new Map();
      return [200, { seconds }];
    },
  };

  return {
    handlers,
    control,
    observe,
    reset: start,
    /** Adds an account (a fresh owner unless told otherwise) and answers it. */
    addAccount,
    /** The first-sync rows of an account other than the demo's: its profile, team user and bought numbers. */
    firstSync(userId) {
      const account = registry.byUser(userId);
      if (!account || isDemoUser(fixtures, userId)) return null;
      const upsert = (entity, payload, entityId = payload.id) => ({ entity, change_type: "upsert", entity_id: entityId, payload });
      return [
        upsert("profile", profileOf(account), account.user.id),
        upsert("team_user", teamUserOf(account)),
        ...account.numbers.map((number) => upsert("phone_number", number)),
      ];
    },
    profileOf,
  };
}

/** The profile GET /users/profile answers for an account other than the demo's. */
function profileOf(account) {
  const owner = account.user.role === "owner";
  return {
    id: account.user.id,
    full_name: account.user.full_name,
    email: account.email,
    profile_photo_url: null,
    do_not_disturb_until: null,
    fallback_number: null,
    fallback_number_enabled: false,
    is_admin: owner,
    is_owner: owner,
    is_team_creator: owner,
    permissions: null,
    ring_disabled_client_types: [],
    ...account.profilePatch,
  };
}

function teamUserOf(account) {
  const full = account.profilePatch.full_name ?? account.user.full_name ?? null;
  return {
    id: account.user.id,
    team_id: account.team.id,
    email: account.email,
    full_name: full,
    first_name: full ? full.split(" ")[0] : null,
    last_name: full ? full.split(" ").slice(1).join(" ") || null : null,
    role: account.user.role,
    profile_photo_url: null,
  };
}

function bearer(req) {
  const header = req?.headers?.authorization ?? "";
  return header.startsWith("Bearer ") ? header.slice(7) : null;
}
