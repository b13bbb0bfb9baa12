// The stand-in's texting pieces: the team's sender IDs (synced rows; every
// write pushes its frame), which number sends under which, and the US
// texting registration with its review steps.
//   refile   400 unless the sender ID was refused
//   delete   400 while a number still sends under it
//   PUT      400 while the registration is not editable
//   submit   400 while the draft is incomplete
// POST /__control/texting/status {status, rejection_reason?} moves the registration.

const ok = (data) => [200, { success: true, data }];
const fail = (status, text, code = "invalid_request") => [status, { success: false, message: text, errors: [{ code, title: text, detail: text }] }];
const copy = (v) => structuredClone(v);
const isObject = (v) => typeof v === "object" && v !== null && !Array.isArray(v);
const NAME = /^[A-Za-z0-9]{3,11}$/;
const STATUSES = new Set(["draft", "update_required", "submitted", "pending_review", "approved", "rejected"]);
const EDITABLE = new Set(["draft", "update_required"]);
const REGISTRATION_FIELDS = [
  "registration_type", "legal_name", "tax_id_type", "tax_id", "business_type", "industry", "website", "sole_prop_mobile", "address_id",
  "contact_first_name", "contact_last_name", "contact_email", "contact_phone", "use_cases", "opt_in_description", "sample_messages",
  "estimated_daily_volume", "prohibited_content_ack",
];

/** What a registration still lacks before it can be filed (empty when complete). */
export function registrationGaps(r) {
  const blank = (v) => typeof v !== "string" || v.trim() === "";
  const gaps = [];
  if (!Array.isArray(r.use_cases) || r.use_cases.length === 0) gaps.push("use_cases");
  for (const key of ["opt_in_description", "contact_first_name", "contact_last_name", "contact_email", "contact_phone", "address_id"]) if (blank(r[key])) gaps.push(key);
  if (r.prohibited_content_ack !== true) gaps.push("prohibited_content_ack");
  if (r.registration_type === "sole_prop") {
    if (blank(r.sole_prop_mobile)) gaps.push("sole_prop_mobile");
    if ((r.sample_messages ?? []).filter((m) => !blank(m)).length < 2) gaps.push("sample_messages");
  } else {
    for (const key of ["legal_name", "tax_id_type", "tax_id", "business_type", "industry", "website"]) if (blank(r[key])) gaps.push(key);
  }
  return gaps;
}

/**
 * @param {{ fixtures: any, push: (m: any) => void, now: () => Date, at: (ms: number) => string }} deps
 */
export function createTexting({ fixtures, push, now, at }) {
  const seed = fixtures.compliance ?? {};
  const teamId = fixtures.account?.team?.id ?? "team_demo";
  const stamp = () => now().toISOString();
  let counter = 0;
  const fresh = () => ({
    senderIds: (seed.senderIds ?? []).map((s, i) => ({ team_id: teamId, reason: null, api_created_at: at(-(30 - i) * 86_400_000), api_updated_at: at(-(30 - i) * 86_400_000), ...copy(s) })),
    registration: seed.registration ? copy(seed.registration) : null,
    frames: 0,
  });
  let state = fresh();
  const numbers = () => fixtures.phoneNumbers ?? [];
  const frame = (changes) => push({ type: "history_sync_frame", cursor: `texting-${++state.frames}`, done: true, has_more: false, reset: false, changes });
  const senderChange = (s) => ({ entity: "sender_id", change_type: "upsert", entity_id: s.id, payload: copy(s) });
  const valid = (b) =>
    isObject(b) && NAME.test(String(b.name ?? "")) && /^[A-Z]{2}$/.test(String(b.iso_country ?? "")) && String(b.use_case ?? "").trim() !== "" && String(b.sample_message ?? "").trim() !== "";
  const countries = () => seed.senderIdCountries ?? ["AU", "FR", "SG"];

  const handlers = {
    listSenderIds: () => ok({ sender_ids: copy(state.senderIds), countries: countries() }),
    createSenderId: ({ body }) => {
      if (!valid(body) || !countries().includes(body.iso_country)) return fail(400, "A sender ID is 3 to 11 letters and digits, in a country that takes them");
      const record = {
        id: `sid_${Date.now().toString(36)}${(++counter).toString(36)}`,
        team_id: teamId,
        name: body.name.toUpperCase(),
        iso_country: body.iso_country,
        use_case: body.use_case,
        sample_message: body.sample_message,
        status: "pending",
        reason: null,
        api_created_at: stamp(),
        api_updated_at: stamp(),
      };
      state.senderIds.push(record);
      frame([senderChange(record)]);
      return ok(copy(record));
    },
    refileSenderId: ({ params, body }) => {
      const record = state.senderIds.find((s) => s.id === params.sender_id_id);
      if (!record) return fail(404, "Sender ID not found", "not_found");
      if (record.status !== "rejected") return fail(400, "Only a refused sender ID can be filed again");
      if (!valid(body)) return fail(400, "A sender ID is 3 to 11 letters and digits");
      Object.assign(record, { name: body.name.toUpperCase(), iso_country: body.iso_country, use_case: body.use_case, sample_message: body.sample_message, status: "pending", reason: null, api_updated_at: stamp() });
      frame([senderChange(record)]);
      return ok(copy(record));
    },
    deleteSenderId: ({ params }) => {
      const record = state.senderIds.find((s) => s.id === params.sender_id_id);
      if (!record) return fail(404, "Sender ID not found", "not_found");
      const user = numbers().find((n) => n.sender_id_name === record.name && n.sender_id_country === record.iso_country);
      if (user) return fail(400, `${record.name} is still in use on ${user.name ?? user.phone_number}. Take it off that number first.`);
      state.senderIds = state.senderIds.filter((s) => s !== record);
      frame([{ entity: "sender_id", change_type: "delete", entity_id: record.id, payload: null }]);
      return ok({ deleted: true });
    },
    setPhoneNumberSenderId: ({ params, body }) => {
      const number = numbers().find((n) => n.id === params.phone_number_id);
      if (!number) return fail(404, "Phone number not found", "not_found");
      const id = isObject(body) ? body.sender_id_id : undefined;
      if (id === undefined || id === null) {
        number.sender_id_name = null;
      } else {
        const record = state.senderIds.find((s) => s.id === id);
        if (!record || record.status !== "approved" || record.iso_country !== number.sender_id_country) return fail(400, "That sender ID cannot be used on this number");
        number.sender_id_name = record.name;
      }
      frame([{ entity: "phone_number", change_type: "upsert", entity_id: number.id, payload: copy(number) }]);
      return ok(copy(number));
    },
    getSmsRegistration: () => ok({ registration: copy(state.registration), events: [] }),
    putSmsRegistration: ({ body }) => {
      if (state.registration && !EDITABLE.has(state.registration.status)) return fail(400, "The registration is with the carriers and cannot be changed");
      if (!isObject(body)) return fail(400, "Invalid request");
      const fields = Object.fromEntries(REGISTRATION_FIELDS.filter((k) => Object.hasOwn(body, k)).map((k) => [k, body[k]]));
      state.registration = {
        registration_type: "business",
        use_cases: [],
        sample_messages: [],
        prohibited_content_ack: false,
        rejection_reason: null,
        ...(state.registration ?? {}),
        ...fields,
        status: state.registration?.status ?? "draft",
      };
      return ok({ registration: copy(state.registration), events: [] });
    },
    submitSmsRegistration: () => {
      if (!state.registration || !EDITABLE.has(state.registration.status)) return fail(400, "There is no draft to submit");
      const gaps = registrationGaps(state.registration);
      if (gaps.length > 0) return fail(400, `The registration is incomplete: ${gaps.join(", ")}`);
      state.registration.status = "submitted";
      return ok({ registration: copy(state.registration), events: [] });
    },
  };

  const control = {
    /** Moves the registration: {status, rejection_reason?}. */
    "POST texting/status": (body) => {
      if (!STATUSES.has(body?.status)) return [400, { error: `status is one of ${[...STATUSES].join(", ")}` }];
      state.registration = { registration_type: "business", use_cases: [], sample_messages: [], prohibited_content_ack: false, ...(state.registration ?? {}), status: body.status, rejection_reason: body.rejection_reason ?? null };
      // As the service does, an approval switches the workspace's US lines that could carry texts on for them.
      if (body.status === "approved") {
        const moved = numbers().filter((n) => n.sms_status === "supported" && String(n.phone_number ?? "").startsWith("+1"));
        for (const n of moved) n.sms_status = "enabled";
        if (moved.length > 0) frame(moved.map((n) => ({ entity: "phone_number", change_type: "upsert", entity_id: n.id, payload: copy(n) })));
      }
      return [200, copy(state.registration)];
    },
  };

  return {
    handlers,
    control,
    seeds: () => state.senderIds.map(senderChange),
    reset() {
      state = fresh();
    },
  };
}
