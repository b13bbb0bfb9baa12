// The stand-in's compliance records: the facts, addresses and documents a
// team has given once, the submissions made from them, and the checks that
// follow what is stored. Checks by country: GB asks a business name, an
// address in GB and a proof of address; DE is with the reviewers; US asks
// nothing; any other country is not known. A reviewer rules on a piece
// through POST /__control/compliance/review.

const ok = (data) => [200, { success: true, data }];
const fail = (status, text, code = "invalid_request") => [status, { success: false, message: text, errors: [{ code, title: text, detail: text }] }];
const copy = (v) => structuredClone(v);
const isObject = (v) => typeof v === "object" && v !== null && !Array.isArray(v);
const KINDS = { fact: "facts", address: "addresses", document: "documents" };
const VERDICTS = new Set(["approved", "rejected", "pending"]);
const NUMBER_TYPES = new Set(["local", "mobile", "national", "toll-free"]);
// Documents the stand-in takes, and how large their content may be.
const MAX_DATA_CHARS = 14 * 1024 * 1024;

/** What a stored piece says about a requirement: missing, or its review state. */
function stateOf(piece) {
  if (!piece) return "missing";
  if (piece.status === "approved") return "approved";
  if (piece.status === "rejected") return "rejected";
  return "pending";
}

/**
 * @param {{ fixtures: any, now: () => Date, onSubmit?: (iso: string, ctx: any) => void }} deps
 */
export function createComplianceRecords({ fixtures, now, onSubmit }) {
  const seed = fixtures.compliance ?? {};
  const stamp = () => now().toISOString();
  let counter = 0;
  const nextId = (prefix) => `${prefix}_${Date.now().toString(36)}${(++counter).toString(36)}`;
  const fresh = () => ({
    classification: copy(seed.classification ?? { entity_type: "business" }),
    facts: copy(seed.facts ?? []).map((f) => ({ created_at: stamp(), updated_at: stamp(), reviewed_at: null, rejection_reason: null, ...f })),
    addresses: copy(seed.addresses ?? []).map((a) => ({ created_at: stamp(), updated_at: stamp(), reviewed_at: null, rejection_reason: null, street_secondary: null, region: null, postal_code: null, ...a })),
    documents: copy(seed.documents ?? []).map((d) => ({ created_at: stamp(), updated_at: stamp(), reviewed_at: null, rejection_reason: null, ...d })),
    bundles: copy(seed.bundles ?? []),
  });
  let state = fresh();

  const fact = (field) => state.facts.find((f) => f.field === field) ?? null;
  /** The address that answers for a country: an approved one, else a pending one, else a refused one. */
  const addressFor = (iso) => {
    const rank = { approved: 0, pending: 1, rejected: 2 };
    return state.addresses.filter((a) => a.iso_country === iso).sort((a, b) => (rank[stateOf(a)] ?? 1) - (rank[stateOf(b)] ?? 1))[0] ?? null;
  };
  const documentFor = (iso, types) => state.documents.find((d) => d.iso_country === iso && types.includes(d.document_type)) ?? null;

  const requirement = (name, title, piece, extra = {}) => {
    const s = stateOf(piece);
    return { name, title, state: s, reason: s === "rejected" ? (piece?.rejection_reason ?? null) : null, accepts: [], choices: [], ...extra };
  };

  /** The check for a country and number type, from what is stored now. */
  function check(iso, numberType) {
    const base = { iso_country: iso, number_type: numberType };
    if (iso === "US") return { ...base, known: true, satisfied: true, blocking: [], optional: [] };
    if (iso === "DE") {
      const pending = (name, title, extra) => ({ name, title, state: "pending", reason: null, accepts: [], choices: [], ...extra });
      return { ...base, known: true, satisfied: false, blocking: [pending("business_name", "Business name"), pending("address_in_de", null, { accepts: ["local_address"] })], optional: [] };
    }
    if (iso === "GB") {
      const proof = ["utility_bill", "bank_statement"];
      const blocking = [
        requirement("business_name", "Business name", fact("business_name")),
        requirement("address_in_gb", null, addressFor("GB"), { accepts: ["local_address"] }),
        requirement("proof_of_address", "Proof of address", documentFor("GB", proof), { accepts: proof }),
      ];
      const optional = [requirement("business_identity", null, fact("business_identity"), { choices: ["Retail", "Services", "Manufacturing"] })];
      const satisfied = blocking.every((r) => r.state === "approved");
      return { ...base, known: true, satisfied, blocking: satisfied ? [] : blocking.filter((r) => r.state !== "approved"), optional: optional.filter((r) => r.state !== "approved") };
    }
    return { ...base, known: false, satisfied: false, blocking: [], optional: [] };
  }

  const addressFields = (body) => ({
    iso_country: String(body.iso_country ?? "").toUpperCase(),
    street: body.street ?? "",
    street_secondary: body.street_secondary ?? null,
    city: body.city ?? null,
    region: body.region ?? null,
    postal_code: body.postal_code ?? null,
  });
  const bundled = (address) => state.bundles.some((b) => b.iso_country === address.iso_country && b.status !== "draft");

  const handlers = {
    getComplianceClassification: () => ok(copy(state.classification)),
    listComplianceFacts: () => ok(copy(state.facts)),
    listComplianceAddresses: () => ok(copy(state.addresses)),
    listComplianceDocuments: () => ok(copy(state.documents)),
    listComplianceBundles: () => ok(copy(state.bundles)),
    checkCompliance: ({ params }) => {
      const type = params?.number_type ?? "local";
      if (!NUMBER_TYPES.has(type)) return fail(400, "Unknown number type");
      return ok(check(String(params?.iso_country ?? "").toUpperCase(), type));
    },
    putComplianceFacts: ({ body }) => {
      if (!Array.isArray(body) || !body.every((f) => isObject(f) && typeof f.field === "string" && f.field !== "" && typeof (f.value ?? "") === "string")) {
        return fail(400, "Facts are a list of {field, value}");
      }
      for (const { field, value } of body) {
        const existing = fact(field);
        if (!value) {
          state.facts = state.facts.filter((f) => f.field !== field);
        } else if (existing) {
          Object.assign(existing, { value, status: "pending", rejection_reason: null, reviewed_at: null, updated_at: stamp() });
        } else {
          state.facts.push({ id: nextId("fact"), field, value, status: "pending", rejection_reason: null, reviewed_at: null, created_at: stamp(), updated_at: stamp() });
        }
      }
      return ok(copy(state.facts));
    },
    createComplianceAddress: ({ body }) => {
      if (!isObject(body) || !/^[A-Z]{2}$/i.test(body.iso_country ?? "") || !String(body.street ?? "").trim()) return fail(400, "An address needs a country and a street");
      const address = { id: nextId("addr"), ...addressFields(body), status: "pending", rejection_reason: null, reviewed_at: null, created_at: stamp(), updated_at: stamp() };
      state.addresses.push(address);
      return ok(copy(address));
    },
    updateComplianceAddress: ({ params, body }) => {
      const address = state.addresses.find((a) => a.id === params.address_id);
      if (!address) return fail(404, "Address not found", "not_found");
      if (!isObject(body) || !String(body.street ?? "").trim()) return fail(400, "An address needs a street");
      Object.assign(address, addressFields({ ...address, ...body }), { status: "pending", rejection_reason: null, reviewed_at: null, updated_at: stamp() });
      return ok(copy(address));
    },
    deleteComplianceAddress: ({ params }) => {
      const address = state.addresses.find((a) => a.id === params.address_id);
      if (!address) return fail(404, "Address not found", "not_found");
      if (bundled(address)) return fail(400, "This address was sent to a provider and cannot be withdrawn.");
      state.addresses = state.addresses.filter((a) => a !== address);
      return ok({ deleted: true });
    },
    uploadComplianceDocument: ({ body }) => {
      if (!isObject(body) || !String(body.document_type ?? "").trim() || !/^[A-Z]{2}$/i.test(body.iso_country ?? "") || typeof body.data !== "string" || body.data === "") {
        return fail(400, "A document needs a type, a country and its content");
      }
      if (body.data.length > MAX_DATA_CHARS) return fail(400, "That file is too large");
      const document = {
        id: nextId("doc"),
        document_type: body.document_type,
        file_name: body.name ?? "document",
        mime_type: body.mime_type ?? "application/octet-stream",
        size: Math.floor((body.data.length * 3) / 4),
        iso_country: String(body.iso_country).toUpperCase(),
        status: "pending",
        rejection_reason: null,
        reviewed_at: null,
        created_at: stamp(),
        updated_at: stamp(),
      };
      state.documents.push(document);
      return ok(copy(document));
    },
    deleteComplianceDocument: ({ params }) => {
      const before = state.documents.length;
      state.documents = state.documents.filter((d) => d.id !== params.document_id);
      return before === state.documents.length ? fail(404, "Document not found", "not_found") : ok({ deleted: true });
    },
    submitCompliance: (ctx) => {
      const { params } = ctx;
      const iso = String(params?.iso_country ?? "").toUpperCase();
      const type = params?.number_type ?? "local";
      if (!NUMBER_TYPES.has(type) || !fact("rep_email")) return fail(400, "Unknown number type, or no contact to notify");
      const key = (b) => b.iso_country === iso && b.number_type === type && b.end_user_type === state.classification.entity_type;
      let bundle = state.bundles.find(key);
      if (!bundle) {
        bundle = { provider: "carrier", iso_country: iso, number_type: type, end_user_type: state.classification.entity_type, status: "pending_review", rejection_reason: null, updated_at: stamp() };
        state.bundles.push(bundle);
      } else {
        Object.assign(bundle, { status: "pending_review", rejection_reason: null, updated_at: stamp() });
      }
      onSubmit?.(iso, ctx);
      return ok(copy(bundle));
    },
  };

  const control = {
    /** A reviewer's verdict on a piece: {kind: "fact"|"address"|"document", id, status: "approved"|"rejected"|"pending", reason?}. */
    "POST compliance/review": (body) => {
      const list = state[KINDS[body?.kind]];
      if (!list) return [400, { error: `kind is one of ${Object.keys(KINDS).join(", ")}` }];
      if (!VERDICTS.has(body.status)) return [400, { error: `status is one of ${[...VERDICTS].join(", ")}` }];
      const piece = list.find((p) => p.id === body.id || (body.kind === "fact" && p.field === body.id));
      if (!piece) return [404, { error: "no such piece" }];
      Object.assign(piece, { status: body.status, rejection_reason: body.status === "rejected" ? (body.reason ?? null) : null, reviewed_at: body.status === "pending" ? null : stamp(), updated_at: stamp() });
      return [200, copy(piece)];
    },
    /** What the area keeps: the records and the submissions. */
    "GET compliance/records": () => [200, copy(state)],
  };

  return {
    handlers,
    control,
    check,
    reset() {
      state = fresh();
    },
  };
}
