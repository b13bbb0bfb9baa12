import { describe, expect, it } from "vitest";
import { checkGate, formRows, outstandingCount, requirementKind, requirementLabel, type Requirement, type RequirementsCheck } from "./requirements";
import { countryName } from "./countryName";
import { factLabel, requirementBadge, reviewBadge, reviewText } from "./records";
import { complianceMode } from "./mode";
import { HOSTILE_KEYS } from "../lookup";
import { uploadRefusal } from "./uploads";

const req = (name: string, state: string, extra: Partial<Requirement> = {}): Requirement => ({ name, state, ...extra });
const check = (blocking: Requirement[], optional: Requirement[] = [], more: Partial<RequirementsCheck> = {}): RequirementsCheck => ({ iso_country: "GB", number_type: "local", known: true, satisfied: false, blocking, optional, ...more });

describe("requirements", () => {
  it.each([
    [{ name: "a" }, "value"],
    [{ name: "a", accepts: [], choices: ["x"] }, "choice"],
    [{ name: "a", accepts: ["local_address"] }, "address"],
    [{ name: "a", accepts: ["utility_bill"], choices: ["x"] }, "upload"],
  ] as Array<[Requirement, string]>)("%o is a %s", (r, kind) => expect(requirementKind(r)).toBe(kind));

  it.each([
    [{ name: "address_in_nz" }, "An address in NZ"],
    [{ name: "registration_number" }, "Registration number"],
    [{ name: "x", title: "Proof of address" }, "Proof of address"],
  ])("labels %o as %s", (r, label) => expect(requirementLabel(r)).toBe(label));

  it.each([
    ["not known", { known: false }, "unknown", 0],
    ["satisfied", { satisfied: true }, "clear", 0],
    ["one missing, one refused", { blocking: [req("a", "missing"), req("b", "rejected"), req("c", "pending")] }, "blocked", 2],
    ["all under review", { blocking: [req("a", "pending"), req("b", "in_review")] }, "waiting", 0],
  ] as const)("gate of a check %s", (_name, more, gate, outstanding) => {
    const c = check([], [], more as Partial<RequirementsCheck>);
    expect([checkGate(c), outstandingCount(c)]).toEqual([gate, outstanding]);
  });

  it.each([
    ["no e-mail anywhere: the form asks for one after the blocking rows", check([req("business_name", "missing")], [req("website", "missing")]), [], ["business_name", "rep_email", "website"], true],
    ["a stored e-mail fact", check([req("business_name", "missing")]), ["rep_email"], ["business_name"], false],
    ["the check asks for it itself", check([], [req("rep_email", "missing")]), [], ["rep_email"], false],
    ["no check yet", null, [], [], false],
  ] as const)("rows: %s", (_name, c, stored, names, extra) => {
    const rows = formRows(c, stored);
    expect(rows.map((r) => r.requirement.name)).toEqual(names);
    const asked = rows.find((r) => r.extra);
    expect(asked ? [asked.requirement.title, asked.requirement.state, asked.blocking] : null).toEqual(extra ? ["Email", "missing", true] : null);
  });
});

describe("labels and badges", () => {
  it("names countries as the CLDR does, a code without a name as itself", () => {
    expect([countryName("ag"), countryName("UM"), countryName("GB"), countryName("XZ"), countryName("")]).toEqual(["Antigua & Barbuda", "U.S. Outlying Islands", "United Kingdom", "XZ", ""]);
  });

  it("badges and texts", () => {
    expect([req("a", "missing"), req("a", "rejected"), req("a", "whatever")].map(requirementBadge)).toEqual(["needed", "refused", "pending"]);
    expect(["approved", "rejected", "draft", "pending_review"].map(reviewBadge)).toEqual(["approved", "refused", "pending", "pending"]);
    expect([factLabel("rep_email"), factLabel("vat_number")]).toEqual(["Representative email", "Vat number"]);
    expect(reviewText({ status: "pending", created_at: "2026-03-02T10:00:00Z", updated_at: "2026-03-04T10:00:00Z" }, "en-GB")).toBe("with our reviewers since 4 Mar");
    expect(reviewText({ status: "approved", reviewed_at: "2026-03-05T10:00:00Z" }, "en-GB")).toBe("approved 5 Mar");
    expect(reviewText({ status: "rejected" })).toBe("rejected");
  });

  it.each([
    [{ enable_compliance_m2: true, enable_compliance_m1: true }, "self-serve"],
    [{ enable_compliance_m1: true }, "concierge"],
    [{}, "off"],
  ] as const)("mode with %o is %s", (flags, mode) => expect(complianceMode((f) => Boolean((flags as Record<string, boolean>)[f]))).toBe(mode));

  it.each<[{ name: string; type: string; size: number }, string | null]>([
    [{ name: "bill.pdf", type: "application/pdf", size: 1000 }, null],
    [{ name: "scan.PNG", type: "", size: 1000 }, null],
    [{ name: "photo.jpeg", type: "image/jpeg", size: 10 * 1024 * 1024 }, null],
    [{ name: "big.pdf", type: "application/pdf", size: 30 * 1024 * 1024 }, "That file is over 10 MB. Send a smaller one."],
    [{ name: "setup.exe", type: "application/x-msdownload", size: 100 }, "Only PDF, JPEG or PNG files can be sent."],
    [{ name: "notes.txt", type: "", size: 10 }, "Only PDF, JPEG or PNG files can be sent."],
    [{ name: "blank.pdf", type: "application/pdf", size: 0 }, "That file is empty. Choose the file itself."],
    [{ name: "blank.png", type: "", size: 0 }, "That file is empty. Choose the file itself."],
    // A typeless file's name is outside input: only the accepted extensions pass.
    ...HOSTILE_KEYS.map((key) => [{ name: `x.${key}`, type: "", size: 10 }, "Only PDF, JPEG or PNG files can be sent."] as [{ name: string; type: string; size: number }, string]),
    ...HOSTILE_KEYS.map((key) => [{ name: "x.pdf", type: key, size: 10 }, "Only PDF, JPEG or PNG files can be sent."] as [{ name: string; type: string; size: number }, string]),
  ])("upload %o: %s", (file, refusal) => expect(uploadRefusal(file)).toBe(refusal));
});
