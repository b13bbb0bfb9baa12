import { describe, expect, it } from "vitest";
import { footerKey, textingGate } from "./gate";
import { composerNotice, numberPageRow } from "./notices";
import { HOSTILE_KEYS } from "../lookup";
import { defaultRegistration, missingItems, reasonSuffix, registrationBody, trackPosition, type Registration, type RegistrationStatus } from "./registration";
import { refusalSuffix, senderNameInput, senderNameMessage, senderStanding, type SenderIdRow } from "./senderIds";

const sid = (id: string, status: string, iso = "AU", reason: string | null = null): SenderIdRow => ({ id, name: id.toUpperCase(), isoCountry: iso, useCase: "u", sampleMessage: "s", status, reason, createdAt: "2026-01-01" });
const flags = (on: string[]) => (name: string) => on.includes(name);
const ALL = ["enable_sender_ids_web", "enable_sms_registration_web", "enable_texting_entry_points_web"];
const au = { smsStatus: "send_only", phoneNumber: "+61255501234", senderIdName: null, senderIdCountry: "AU" };
const us = { smsStatus: "supported", phoneNumber: "+14155550142", senderIdName: null, senderIdCountry: null };

describe("sender ID standing", () => {
  it.each([
    ["sending under one", { senderIdName: "QUILLCO" }, [sid("a", "approved")], "sending"],
    ["no country", { senderIdCountry: null }, [sid("a", "approved")], "none"],
    ["an approved and a refused one", {}, [sid("r", "rejected"), sid("a", "approved")], "approved"],
    ["pending before refused", {}, [sid("r", "rejected"), sid("p", "pending")], "pending"],
    ["only refused", {}, [sid("r", "rejected")], "rejected"],
    ["another country's only", {}, [sid("f", "approved", "FR")], "none"],
    ["a user who cannot file (not read)", {}, null, "none"],
  ] as const)("%s", (_name, more, ids, kind) => {
    expect(senderStanding({ ...au, ...more }, ids as SenderIdRow[] | null).kind).toBe(kind);
  });

  it("checks names as typed", () => {
    expect(senderNameInput("quill's shop co")).toBe("QUILL'S SHO");
    expect(senderNameMessage(senderNameInput("quill's shop co"))).toBe("Letters and digits only, no spaces");
    expect(senderNameMessage("QC")).toBe("A sender ID is 3 to 11 characters");
    expect([senderNameMessage(""), senderNameMessage("QUILLCO")]).toEqual([null, null]);
  });

  it.each([
    ["Too close to a brand name.", ": too close to a brand name"],
    ["  Looks generic  ", ": looks generic"],
    [null, ""],
  ])("refusal suffix of %j", (reason, suffix) => expect(refusalSuffix(reason)).toBe(suffix));

  it.each([
    ["Website does not load", " — Website does not load."],
    ["Is this a real business?", " — Is this a real business?"],
    ["Done.", " — Done."],
    ["", "."],
  ])("registration reason suffix of %j", (reason, suffix) => expect(reasonSuffix(reason)).toBe(suffix));
});

describe("the texting gate", () => {
  it.each([
    ["sender-ID rail, approved one", au, ALL, [sid("a", "approved")], "sender-id", true, "composer"],
    ["sender-ID rail, sending", { ...au, senderIdName: "QUILLCO" }, ALL, [], "sender-id", false, "composer"],
    ["sender IDs off: calls only", { ...au, smsStatus: "unsupported" }, [], null, null, false, "calls-only"],
    ["US line, both registration flags", us, ALL, null, "registration", true, "composer"],
    ["US line with a sender-ID country: still the registration rail", { ...us, senderIdCountry: "US" }, ALL, [sid("u", "approved", "US")], "registration", true, "composer"],
    ["US line, one registration flag off", us, ["enable_sms_registration_web"], null, null, false, "texting-off"],
    ["a UK line that texts", { ...us, phoneNumber: "+447700900000", smsStatus: "enabled" }, ALL, null, null, false, "composer"],
  ] as const)("%s", (_name, number, on, ids, rail, blocked, key) => {
    const gate = textingGate({ flag: flags([...on]), number, senderIds: ids as SenderIdRow[] | null, registrationStatus: "draft" });
    expect([gate.ask?.rail ?? null, gate.blocked, footerKey(gate, number.smsStatus)]).toEqual([rail, blocked, key]);
  });

  it("composer and number page texts", () => {
    const refused = textingGate({ flag: flags(ALL), number: au, senderIds: [sid("quillgo", "rejected", "AU", "Too close to a brand name.")], registrationStatus: "draft" });
    expect(composerNotice(refused)).toEqual({ title: "This number cannot text yet", line: "QUILLGO was refused: too close to a brand name.", action: "Fix", tab: "sender-ids" });
    expect(numberPageRow(refused, true, 0)).toMatchObject({ title: "Texting", text: "QUILLGO was refused: too close to a brand name. Change the name and send it again.", action: "Fix", menu: false });
    expect(numberPageRow(refused, false, 0)).toMatchObject({ action: null, menu: false });
    const sending = textingGate({ flag: flags(ALL), number: { ...au, senderIdName: "QUILLCO" }, senderIds: [sid("quillco", "approved")], registrationStatus: "draft" });
    expect(composerNotice(sending)).toMatchObject({ title: "Sent as QUILLCO · one-way", action: null });
    expect(numberPageRow(sending, true, 1)).toMatchObject({ text: "Texts go out as QUILLCO. Replies cannot come back to this number.", menu: true, action: null });
    const filed = textingGate({ flag: flags(ALL), number: us, senderIds: null, registrationStatus: "submitted" });
    expect(composerNotice(filed)).toEqual({ title: "This number cannot text yet", line: "Filed, and with the carriers. They usually take one to three weeks.", action: null, tab: "texting" });
    expect(numberPageRow(filed, true, 0)).toMatchObject({ title: "Texting in the US", action: "View" });
    const draft = textingGate({ flag: flags(ALL), number: us, senderIds: null, registrationStatus: "draft" });
    expect(numberPageRow(draft, true, 0)).toMatchObject({ text: "This number can carry texts. The carriers need to know who is sending them before it can.", action: "Set up" });
  });

  it.each(["draft", "update_required", "submitted", "pending_review", "approved", "rejected", ...HOSTILE_KEYS])("a blocked composer on the registration rail (%s) says why and what comes next", (status) => {
    const gate = textingGate({ flag: flags(ALL), number: us, senderIds: null, registrationStatus: status as RegistrationStatus });
    expect(gate.blocked).toBe(true);
    const notice = composerNotice(gate)!;
    expect(typeof notice.line).toBe("string");
    expect(notice.line.length).toBeGreaterThan(20);
    expect(numberPageRow(gate, true, 0)!.text.length).toBeGreaterThan(20);
  });
});

describe("the US registration", () => {
  const filled = (more: Partial<Registration>): Registration => ({
    ...defaultRegistration(),
    use_cases: ["customer_care"],
    opt_in_description: "At checkout",
    prohibited_content_ack: true,
    contact_first_name: "Ada",
    contact_last_name: "Lovell",
    contact_email: "ada@quill.test",
    contact_phone: "+14155550100",
    address_id: "addr_1",
    ...more,
  });

  it.each([
    ["nothing filled", defaultRegistration(), ["what you will send", "how people opted in", "the acknowledgement", "a contact first name", "a contact last name", "a contact email", "a contact phone", "an address", "a legal name", "a tax ID type", "a tax ID", "a business type", "an industry", "a website"]],
    ["a sole proprietor with one sample", filled({ registration_type: "sole_prop", sole_prop_mobile: "+14155550101", sample_messages: ["Your order is ready.", "  "] }), ["2 real sample messages"]],
    ["a business without samples, blank legal name", filled({ legal_name: "  ", tax_id_type: "EIN", tax_id: "12-3456789", business_type: "Private company", industry: "Retail", website: "https://q.test" }), ["a legal name"]],
  ] as const)("missing with %s", (_name, r, items) => {
    expect(missingItems(r)).toEqual(items);
  });

  it("saves blank text as null and drops blank samples", () => {
    const body = registrationBody(filled({ legal_name: "  Quill & Co ", website: "", sample_messages: ["", "Hi there", "   "] }));
    expect(body).toMatchObject({ legal_name: "Quill & Co", website: null, sample_messages: ["Hi there"], tax_id: null });
    expect(body).not.toHaveProperty("status");
  });

  it.each([
    ["draft", 0],
    ["update_required", 0],
    ["submitted", 1],
    ["pending_review", 2],
    ["approved", 3],
    ["rejected", 2],
  ] as const)("track position of %s is %d", (status, position) => expect(trackPosition(status)).toBe(position));
});
