import { describe, expect, it } from "vitest";
import { AREAS, serviceClock, startAreas } from "./areas.mjs";
import { loadFixtures } from "./fixtures.mjs";

function world(edit: (fixtures: any) => void = () => {}) {
  const pushed: any[] = [];
  const fixtures: any = loadFixtures();
  edit(fixtures);
  const areas = startAreas({ fixtures, push: (m: any) => pushed.push(m), now: () => new Date("2026-03-10T12:00:00Z"), url: () => "http://127.0.0.1:9", ...serviceClock(Date.parse("2026-03-10T12:00:00Z")) }, AREAS);
  const call = (name: string, ctx: any = {}) => areas.handlers[name]!({ params: {}, url: new URL("http://x/"), ...ctx, fixtures });
  const pool = (query: Record<string, string>) => call("listAvailablePool", { url: new URL(`http://x/?${new URLSearchParams(query)}`) })[1].data;
  const check = (iso: string) => call("checkCompliance", { params: { iso_country: iso, number_type: "local" } })[1].data;
  const states = (c: any) => Object.fromEntries([...c.blocking, ...c.optional].map((r: any) => [r.name, r.state]));
  return { areas, pushed, fixtures, call, pool, check, states };
}

describe("compliance records and checks", () => {
  it("checks follow what is stored, country by country", () => {
    const w = world();
    expect(w.states(w.check("gb"))).toEqual({ business_name: "pending", address_in_gb: "missing", proof_of_address: "missing", business_identity: "missing" });
    expect(w.check("DE")).toMatchObject({ known: true, satisfied: false, blocking: [{ state: "pending" }, { state: "pending" }] });
    expect(w.check("US")).toMatchObject({ known: true, satisfied: true, blocking: [] });
    expect(w.check("NZ")).toMatchObject({ known: false });
    const address = w.call("createComplianceAddress", { body: { iso_country: "GB", street: "1 High St", city: "London", postal_code: "N1 1AA" } })[1].data;
    w.call("uploadComplianceDocument", { body: { document_type: "utility_bill", iso_country: "GB", name: "bill.pdf", mime_type: "application/pdf", data: "JVBERg==" } });
    expect(w.states(w.check("GB"))).toMatchObject({ address_in_gb: "pending", proof_of_address: "pending" });
    expect(w.areas.control["POST compliance/review"]!({ kind: "address", id: address.id, status: "rejected", reason: "Not a street address." })[0]).toBe(200);
    expect(w.check("GB").blocking.find((r: any) => r.name === "address_in_gb")).toMatchObject({ state: "rejected", reason: "Not a street address." });
    // The offer's check is its country's.
    expect(w.call("checkComplianceForNumber", { params: { offer_id: "off_gb_1" } })[1].data.iso_country).toBe("GB");
    expect(w.call("checkComplianceForNumber", { params: { offer_id: "off_nope" } })[0]).toBe(404);
  });

  it("facts are put and withdrawn; a submit wants a contact, then files a bundle and puts the documents in review", () => {
    const w = world();
    expect(w.call("submitCompliance", { params: { iso_country: "GB", number_type: "local" } })[0]).toBe(400);
    w.call("putComplianceFacts", { body: [{ field: "rep_email", value: "ops@quill.test" }, { field: "business_name", value: "" }] });
    expect(w.call("listComplianceFacts")[1].data.map((f: any) => f.field)).toEqual(["rep_email"]);
    expect(w.call("putComplianceFacts", { body: { field: "x" } })[0]).toBe(400);
    const [status, reply] = w.call("submitCompliance", { params: { iso_country: "GB", number_type: "local" } });
    expect([status, reply.data.status]).toEqual([200, "pending_review"]);
    expect(w.pushed.at(-1).changes[0]).toMatchObject({ entity: "verification", payload: { documents: "in_review" } });
  });

  it("an address in a submitted country cannot be withdrawn; others can; reset restores", () => {
    const w = world();
    const gb = w.call("createComplianceAddress", { body: { iso_country: "GB", street: "1 High St", city: "London", postal_code: "N1" } })[1].data;
    const nz = w.call("createComplianceAddress", { body: { iso_country: "NZ", street: "2 Queen St", street_secondary: "Grey Lynn", city: "Auckland", postal_code: "1021" } })[1].data;
    w.call("putComplianceFacts", { body: [{ field: "rep_email", value: "ops@quill.test" }] });
    w.call("submitCompliance", { params: { iso_country: "GB", number_type: "local" } });
    expect(w.call("deleteComplianceAddress", { params: { address_id: gb.id } })[0]).toBe(400);
    expect(w.call("deleteComplianceAddress", { params: { address_id: nz.id } })[0]).toBe(200);
    w.areas.reset();
    expect(w.call("listComplianceAddresses")[1].data).toEqual([]);
    expect(w.call("listComplianceBundles")[1].data).toEqual([]);
  });
});

describe("the pool", () => {
  it("pages by country, capability and digits, suggests three countries and includes one GB number", () => {
    const w = world();
    const first = w.pool({ limit: "20" });
    expect(first.suggested_countries.map((c: any) => c.country_code)).toEqual(["+1", "+44", "+49"]);
    expect(first.included).toEqual({ country: "GB", remaining: 1 });
    expect([first.numbers.length, first.has_more, first.next_anchor]).toEqual([20, true, "20"]);
    const rest = w.pool({ limit: "20", country_code: "+1", anchor: "40" });
    expect([rest.numbers.length, rest.has_more]).toEqual([5, false]);
    expect(w.pool({ country_code: "+1", contains: "415" }).numbers.every((n: any) => n.e164.startsWith("+1415"))).toBe(true);
    expect(w.pool({ country_code: "+49", capability: "call,sms" }).numbers).toEqual([]);
    const gbSms = w.pool({ country_code: "+44", capability: "sms" }).numbers;
    expect(gbSms.length).toBeGreaterThan(0);
    expect(gbSms.every((n: any) => n.capability.includes("sms"))).toBe(true);
  });

  it("a purchase takes an offer once, wants a card when priced, pushes the number and spends the included one", () => {
    const w = world();
    w.areas.control["POST billing"]!({ card: false });
    expect(w.call("purchasePoolNumber", { body: { id: "off_us_0" } })[0]).toBe(400);
    const [status, reply] = w.call("purchasePoolNumber", { body: { id: "off_gb_1" } });
    expect([status, reply.data.charged_usd, reply.data.state]).toEqual([200, "0.00", "active"]);
    expect(w.pushed.at(-1).changes[0]).toMatchObject({ entity: "phone_number", payload: { phone_number: "+442079460101" } });
    expect(w.pool({ country_code: "+44" }).included).toBeNull();
    expect(w.call("purchasePoolNumber", { body: { id: "off_gb_1" } })[0]).toBe(404);
    expect(w.call("purchasePoolNumber", { body: { id: "off_gb_2" } })[0]).toBe(400);
    w.areas.reset();
    expect(w.fixtures.phoneNumbers.some((n: any) => n.id === "pn_bought_off_gb_1")).toBe(false);
    expect(w.pool({}).included).toEqual({ country: "GB", remaining: 1 });
  });

  it("with the concierge flow a number whose country asks for something is held", () => {
    const w = world((f) => {
      const config = f.answers.runtimeConfigHandler.config;
      config.enable_compliance_m2 = false;
      config.enable_compliance_m1 = true;
    });
    expect(w.call("purchasePoolNumber", { body: { id: "off_gb_3" } })[1].data.state).toBe("awaiting_compliance");
    expect(w.call("purchasePoolNumber", { body: { id: "off_us_3" } })[1].data.state).toBe("active");
  });
});

describe("sender IDs and the US registration", () => {
  it("writes push their rows; refile only a refused one; delete refused while a number sends under it", () => {
    const w = world();
    expect(w.call("listSenderIds")[1].data.countries).toEqual(["AU", "FR", "SG"]);
    const made = w.call("createSenderId", { body: { name: "NEWSHOP", iso_country: "FR", use_case: "Orders", sample_message: "Hi" } })[1].data;
    expect(w.pushed.at(-1).changes[0]).toMatchObject({ entity: "sender_id", payload: { id: made.id, status: "pending" } });
    expect(w.call("createSenderId", { body: { name: "NO SPACES", iso_country: "FR", use_case: "x", sample_message: "y" } })[0]).toBe(400);
    expect(w.call("refileSenderId", { params: { sender_id_id: "sid_quillfr" }, body: { name: "QUILLFR", iso_country: "FR", use_case: "x", sample_message: "y" } })[0]).toBe(400);
    expect(w.call("refileSenderId", { params: { sender_id_id: "sid_quillgo" }, body: { name: "QUILLSG", iso_country: "SG", use_case: "x", sample_message: "y" } })[1].data.status).toBe("pending");
    expect(w.call("deleteSenderId", { params: { sender_id_id: "sid_quillco" } })[0]).toBe(400);
    expect(w.call("setPhoneNumberSenderId", { params: { phone_number_id: "pn_melbourne" }, body: {} })[1].data.sender_id_name).toBeNull();
    expect(w.pushed.at(-1).changes[0]).toMatchObject({ entity: "phone_number", payload: { id: "pn_melbourne", sender_id_name: null } });
    expect(w.call("deleteSenderId", { params: { sender_id_id: "sid_quillco" } })[0]).toBe(200);
    expect(w.call("setPhoneNumberSenderId", { params: { phone_number_id: "pn_sydney" }, body: { sender_id_id: "sid_quillfr" } })[0]).toBe(400);
  });

  it("the registration saves while editable, submits only when complete, and moves by control", () => {
    const w = world();
    expect(w.call("getSmsRegistration")[1].data).toEqual({ registration: null, events: [] });
    w.call("putSmsRegistration", { body: { legal_name: "Quill & Co", use_cases: ["customer_care"] } });
    expect(w.call("submitSmsRegistration")[0]).toBe(400);
    const complete = {
      legal_name: "Quill & Co", tax_id_type: "EIN", tax_id: "12-3456789", business_type: "Private company", industry: "Retail", website: "https://quill.test",
      address_id: "addr_1", contact_first_name: "Ada", contact_last_name: "Lovell", contact_email: "ada@quill.test", contact_phone: "+14155550100",
      opt_in_description: "At checkout", prohibited_content_ack: true,
    };
    w.call("putSmsRegistration", { body: complete });
    expect(w.call("submitSmsRegistration")[1].data.registration.status).toBe("submitted");
    expect(w.call("putSmsRegistration", { body: complete })[0]).toBe(400);
    expect(w.areas.control["POST texting/status"]!({ status: "update_required", rejection_reason: "Website does not load" })[0]).toBe(200);
    expect(w.call("putSmsRegistration", { body: complete })[0]).toBe(200);
    expect(w.areas.control["POST texting/status"]!({ status: "nope" })[0]).toBe(400);
    w.areas.reset();
    expect(w.call("getSmsRegistration")[1].data.registration).toBeNull();
  });

  it("seeds the lines, their conversations and the sender IDs", () => {
    const w = world();
    const seeds = w.areas.seeds();
    expect(seeds.filter((s: any) => s.entity === "sender_id").map((s: any) => s.payload.status)).toEqual(["approved", "pending", "rejected"]);
    for (const id of ["conv_compliance_us", "conv_compliance_au"]) expect(seeds.some((s: any) => s.entity === "conversation" && s.entity_id === id)).toBe(true);
    expect(w.fixtures.phoneNumbers.map((n: any) => n.id)).toEqual(expect.arrayContaining(["pn_held", "pn_us_sales", "pn_sydney", "pn_melbourne"]));
  });
});
