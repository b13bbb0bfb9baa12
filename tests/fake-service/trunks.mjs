// SIP trunks and desk phones: the team's own carriers with the numbers that
// arrive on them, and the handsets provisioned for the team. Every write
// answers the record and pushes its row to the pages, as the service does.
import { randomBytes } from "node:crypto";

const ok = (data) => [200, { success: true, data }];
const fail = (status, text, code = "invalid_request") => [status, { success: false, message: text, errors: [{ code, title: text, detail: text }] }];
const copy = (value) => structuredClone(value);
const E164 = /^\+[1-9]\d{6,14}$/;
const MAX_NUMBERS = 100;
/** The service's address carriers allow on their side. */
export const SIGNALING_ADDRESS = "198.51.100.20";

const TRUNKS = [
  { id: "trk_ip", name: "Carrier One", auth_kind: "ip", minted_host: "t-7f3a9c.trunks.quillmere.test", termination_host: "sip.carrier-one.test", auth_username: null, registration_status: null, registration_code: null, registration_detail: null, use_srtp: true, active: true },
  { id: "trk_digest", name: "Voice Hub", auth_kind: "digest", minted_host: null, termination_host: "sip.voicehub.test", auth_username: "440012", registration_status: "registered", registration_code: 200, registration_detail: "OK", use_srtp: false, active: true },
  { id: "trk_rejected", name: "Old Exchange", auth_kind: "digest", minted_host: null, termination_host: "pbx.oldexchange.test", auth_username: "7001", registration_status: "rejected", registration_code: 403, registration_detail: "Forbidden", use_srtp: false, active: true },
  { id: "trk_off", name: "Backup Line", auth_kind: "digest", minted_host: null, termination_host: "sip.backup.test", auth_username: "9100", registration_status: null, registration_code: null, registration_detail: null, use_srtp: false, active: false },
  { id: "trk_nouser", name: "Lab Trunk", auth_kind: "digest", minted_host: null, termination_host: "lab.sip.test", auth_username: null, registration_status: "registering", registration_code: null, registration_detail: null, use_srtp: false, active: true },
];
const TRUNK_NUMBERS = [
  { id: "pn_trunk_1", byo_trunk_id: "trk_ip", phone_number: "+12025550101", name: "Sales" },
  { id: "pn_trunk_2", byo_trunk_id: "trk_ip", phone_number: "+12025550102", name: null },
  { id: "pn_trunk_3", byo_trunk_id: "trk_digest", phone_number: "+442071838750", name: "London" },
  // One of the workspace's own numbers ("pn_bare") arrives on this trunk.
  { id: "pn_trunk_bare", byo_trunk_id: "trk_digest", phone_number: "+15550100130", name: null },
];
// Desk phones: Front desk online, Lobby gone offline, Back office disabled,
// and a fourth that never registered.
const PHONE_EXPIRIES = { sip_front: { expiresIn: 3600_000, offlineFor: null }, sip_lobby: { expiresIn: -2 * 3600_000, offlineFor: 2 * 3600_000 }, sip_back: { expiresIn: -86_400_000, offlineFor: 86_400_000 } };
const NEVER_REGISTERED = { id: "sip_conference", team_id: "team_demo", user_id: "usr_rita", phone_number_id: "pn_demo", label: "Conference room", enabled: true, alert_when_offline: false, registration_expires_at: null, offline_since: null };
const ALERT_RECIPIENTS = [
  { user_id: "usr_demo", name: "Demo User" },
  { user_id: "usr_sam", name: "Sam Teammate" },
  { user_id: "usr_rita", name: "Rita Rivera" },
  { user_id: "usr_omar", name: "Omar Okafor" },
  { user_id: "usr_lena", name: "Lena Lindqvist" },
];
const DEVICE_FIELDS = new Set(["label", "phone_number_id", "user_id", "enabled", "alert_when_offline"]);

export function createTrunksArea({ fixtures, push = () => {}, now = () => new Date() }) {
  const teamId = fixtures.account?.user?.team_id ?? "team_demo";
  const stamp = () => now().toISOString();
  let frames = 0;
  let trunks = [];
  let numbers = [];
  /** What each digest trunk was last given, as sent: tests read it to see a password was not changed. */
  let credentials = {};
  let alertsFail = null;
  fixtures.deskPhones ??= [];
  const phonesAtStart = () => {
    for (const phone of fixtures.deskPhones) {
      const e = PHONE_EXPIRIES[phone.id];
      phone.registration_expires_at = e ? new Date(now().getTime() + e.expiresIn).toISOString() : (phone.registration_expires_at ?? null);
      phone.offline_since = e?.offlineFor ? new Date(now().getTime() - e.offlineFor).toISOString() : null;
    }
    if (!fixtures.deskPhones.some((p) => p.id === NEVER_REGISTERED.id)) fixtures.deskPhones.push(copy(NEVER_REGISTERED));
    // Provisioned a day apart, in the list's order.
    fixtures.deskPhones.forEach((phone, i) => {
      phone.created_at ??= new Date(now().getTime() - (fixtures.deskPhones.length - i) * 86_400_000).toISOString();
    });
  };
  const deskStart = () => fixtures.deskPhones.map(copy);

  function restore() {
    const at = stamp();
    trunks = TRUNKS.map((t) => ({ ...copy(t), team_id: teamId, created_at: at, updated_at: at }));
    numbers = TRUNK_NUMBERS.map((n) => ({ ...copy(n), team_id: teamId, created_at: at }));
    credentials = Object.fromEntries(trunks.filter((t) => t.auth_kind === "digest").map((t) => [t.id, { auth_username: t.auth_username, auth_password: "seeded" }]));
    alertsFail = null;
  }
  restore();
  phonesAtStart();
  const phones = deskStart();

  const trunk = (id) => trunks.find((t) => t.id === id) ?? null;
  const record = (t) => ({ ...copy(t), number_count: numbers.filter((n) => n.byo_trunk_id === t.id).length });
  const change = (entity, payload, type = "upsert") => ({ entity, change_type: type, entity_id: payload.id, payload: type === "delete" ? null : payload });
  const send = (changes) =>
    push({ type: "history_sync_frame", cursor: `trunks-${++frames}`, done: true, has_more: false, reset: false, changes });
  const pushTrunk = (t, extra = []) => send([change("byo_trunk", record(t)), ...extra]);
  const notFound = () => fail(404, "No such trunk in this team", "not_found");
  const device = (id) => fixtures.deskPhones.find((d) => d.id === id) ?? null;

  const handlers = {
    listByoTrunks: () => ok({ trunks: trunks.map(record), signaling_address: SIGNALING_ADDRESS }),
    createByoTrunk({ body }) {
      const b = body ?? {};
      if (typeof b.name !== "string" || !b.name.trim()) return fail(400, "Give the trunk a name");
      if (typeof b.termination_host !== "string" || !/^[a-z0-9.-]+(:\d+)?$/i.test(b.termination_host)) return fail(400, "We cannot send calls to that address");
      const digest = b.auth_kind === "digest";
      if (!digest && b.auth_kind !== "ip") return fail(400, "Unknown auth kind");
      if (digest && (typeof b.auth_username !== "string" || !b.auth_username || typeof b.auth_password !== "string" || !b.auth_password)) return fail(400, "A digest trunk needs a username and password");
      const id = `trk_${randomBytes(4).toString("hex")}`;
      const at = stamp();
      const t = {
        id,
        team_id: teamId,
        name: b.name,
        auth_kind: b.auth_kind,
        minted_host: digest ? null : `t-${randomBytes(3).toString("hex")}.trunks.quillmere.test`,
        termination_host: b.termination_host,
        auth_username: digest ? b.auth_username : null,
        registration_status: digest ? "registering" : null,
        registration_code: null,
        registration_detail: null,
        use_srtp: Boolean(b.use_srtp),
        active: true,
        created_at: at,
        updated_at: at,
      };
      trunks.push(t);
      if (digest) credentials[id] = { auth_username: b.auth_username, auth_password: b.auth_password };
      pushTrunk(t);
      return ok(record(t));
    },
    setByoTrunkActive({ params, body }) {
      const t = trunk(params.trunk_id);
      if (!t) return notFound();
      if (typeof body?.active !== "boolean") return fail(400, "active must be true or false");
      t.active = body.active;
      t.updated_at = stamp();
      pushTrunk(t);
      return ok(record(t));
    },
    setByoTrunkCredentials({ params, body }) {
      const t = trunk(params.trunk_id);
      if (!t) return notFound();
      if (t.auth_kind !== "digest") return fail(400, "Not a trunk that registers");
      if (typeof body?.auth_password !== "string" || body.auth_password === "") return fail(400, "The credentials are unusable");
      credentials[t.id] = { auth_username: body.auth_username ?? t.auth_username, auth_password: body.auth_password };
      t.auth_username = body.auth_username ?? t.auth_username;
      Object.assign(t, { registration_status: "registering", registration_code: null, registration_detail: null, updated_at: stamp() });
      pushTrunk(t);
      return ok(record(t));
    },
    retryByoTrunk({ params }) {
      const t = trunk(params.trunk_id);
      if (!t) return notFound();
      if (t.auth_kind !== "digest") return fail(400, "This trunk does not register: calls arrive on its address");
      if (!t.active) return fail(400, "This trunk is switched off");
      Object.assign(t, { registration_status: "registering", registration_code: null, registration_detail: null, updated_at: stamp() });
      pushTrunk(t);
      return ok(record(t));
    },
    deleteByoTrunk({ params }) {
      const t = trunk(params.trunk_id);
      if (!t) return notFound();
      const count = numbers.filter((n) => n.byo_trunk_id === t.id).length;
      if (count > 0) return fail(400, `${count === 1 ? "1 number still arrives" : `${count} numbers still arrive`} on this trunk. Release them first.`);
      trunks = trunks.filter((x) => x !== t);
      delete credentials[t.id];
      send([change("byo_trunk", { id: t.id }, "delete")]);
      return ok(record(t));
    },
    addTrunkNumbers({ params, body }) {
      const t = trunk(params.trunk_id);
      if (!t) return notFound();
      const list = body?.numbers;
      if (!Array.isArray(list) || list.length === 0) return fail(400, "Send at least one number");
      if (list.length > MAX_NUMBERS) return fail(400, `Add at most ${MAX_NUMBERS} numbers at a time`);
      const bad = list.find((n) => typeof n !== "string" || !E164.test(n));
      if (bad !== undefined) return fail(400, `${String(bad)} is not an E.164 number`);
      const there = list.find((n, i) => numbers.some((x) => x.phone_number === n) || list.indexOf(n) !== i);
      if (there !== undefined) return fail(400, `${there} is already here`);
      const at = stamp();
      const added = list.map((phone) => ({ id: `pn_trunk_${randomBytes(4).toString("hex")}`, team_id: teamId, byo_trunk_id: t.id, phone_number: phone, name: null, created_at: at }));
      numbers.push(...added);
      t.updated_at = at;
      pushTrunk(t, added.map((n) => change("byo_trunk_number", copy(n))));
      return ok(record(t));
    },
    releaseTrunkNumber({ params }) {
      const t = trunk(params.trunk_id);
      const n = numbers.find((x) => x.id === params.number_id && x.byo_trunk_id === params.trunk_id);
      if (!t || !n) return fail(404, "No such trunk, or no such number on it", "not_found");
      numbers = numbers.filter((x) => x !== n);
      t.updated_at = stamp();
      pushTrunk(t, [change("byo_trunk_number", { id: n.id }, "delete")]);
      return ok(record(t));
    },
    updateSipDevice({ params, body }) {
      const d = device(params.device_id);
      if (!d) return fail(404, "Desk phone not found", "not_found");
      if (!body || typeof body !== "object" || Array.isArray(body)) return fail(400, "Invalid request body");
      for (const [key, value] of Object.entries(body)) {
        if (!DEVICE_FIELDS.has(key)) return fail(400, `Unknown field ${key}`);
        if ((key === "enabled" || key === "alert_when_offline") && typeof value !== "boolean") return fail(400, `${key} must be true or false`);
        if (key === "label" && (typeof value !== "string" || !value.trim())) return fail(400, "Give the phone a name");
        if (key === "phone_number_id" && !(fixtures.phoneNumbers ?? []).some((n) => n.id === value)) return fail(400, "Unknown caller ID");
        if (key === "user_id" && value !== null && !(fixtures.teamUsers ?? []).some((u) => (u.user_id ?? u.id) === value)) return fail(400, "Unknown teammate");
      }
      Object.assign(d, body, { updated_at: stamp() });
      send([change("sip_device", copy(d))]);
      return ok(copy(d));
    },
    getDeskPhoneAlerts({ params }) {
      const d = device(params.device_id);
      if (!d) return fail(404, "Desk phone not found", "not_found");
      if (alertsFail) return fail(alertsFail.status, alertsFail.message, "forbidden");
      // Sam's phone alerts only its owner and the admin; shared phones alert every admin.
      const recipients = d.user_id === "usr_sam" ? ALERT_RECIPIENTS.slice(0, 2) : ALERT_RECIPIENTS;
      return ok({ recipients: copy(recipients), muted_until: null });
    },
  };

  const control = {
    /** A phone's registration: `expires_in_ms` from now, or null for never registered. */
    "POST trunks/desk-phone"(body) {
      const d = device(body?.id);
      if (!d) return [404, { error: "no such desk phone" }];
      if ("expires_in_ms" in body) d.registration_expires_at = body.expires_in_ms === null ? null : new Date(now().getTime() + body.expires_in_ms).toISOString();
      if ("offline_since" in body) d.offline_since = body.offline_since;
      if ("enabled" in body) d.enabled = body.enabled;
      send([change("sip_device", copy(d))]);
      return [200, { phone: copy(d) }];
    },
    /** A trunk's registration as the carrier left it, pushed to the pages. */
    "POST trunks/registration"(body) {
      const t = trunk(body?.id);
      if (!t) return [404, { error: "no such trunk" }];
      for (const key of ["registration_status", "registration_code", "registration_detail"]) if (key in body) t[key] = body[key];
      t.updated_at = stamp();
      pushTrunk(t);
      return [200, { trunk: record(t) }];
    },
    /** The alerts read answers this failure until a reset (status null: answers again). */
    "POST trunks/alerts"(body) {
      alertsFail = body?.status ? { status: body.status, message: body.message ?? "Forbidden - not an admin or its owner" } : null;
      return [200, { ok: true }];
    },
    "GET trunks": () => [200, { trunks: trunks.map(record), numbers: copy(numbers), credentials: copy(credentials), deskPhones: copy(fixtures.deskPhones) }],
  };

  return {
    handlers,
    control,
    seeds: () => [...trunks.map((t) => change("byo_trunk", record(t))), ...numbers.map((n) => change("byo_trunk_number", copy(n)))],
    reset() {
      restore();
      fixtures.deskPhones.splice(0, fixtures.deskPhones.length, ...phones.map(copy));
      phonesAtStart();
    },
  };
}
