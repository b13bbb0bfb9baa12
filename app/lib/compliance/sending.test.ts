import { describe, expect, it } from "vitest";
import { formRows, type Requirement, type RequirementsCheck } from "./requirements";
import { HOSTILE_KEYS } from "../lookup";
import { nothingSaved, sendForm, type FormWrites } from "./sending";

const GB: RequirementsCheck = {
  iso_country: "GB",
  number_type: "local",
  known: true,
  satisfied: false,
  blocking: [
    { name: "business_name", title: "Business name", state: "missing" },
    { name: "address_in_gb", state: "missing", accepts: ["local_address"] },
    { name: "proof_of_address", state: "missing", accepts: ["utility_bill", "bank_statement"] },
  ],
  optional: [{ name: "business_identity", state: "missing", choices: ["Retail"] }, { name: "website", state: "missing" }],
};
const file = { name: "bill.pdf", type: "application/pdf", data: "JVBERg==", size: 6 };
const answers = {
  values: { business_name: " Quill & Co ", rep_email: "ops@quill.test", business_identity: "Retail", website: "  " },
  address: { street: "1 High St", city: "London", postal_code: "N1 1AA" },
  files: { proof_of_address: file },
};

/** Writes that count their calls and fail on the step named, once per entry in `failing`. */
function writes(failing: string[] = []) {
  const calls: Array<[string, unknown]> = [];
  const step = (name: string) => async (...args: unknown[]) => {
    calls.push([name, args.length === 1 ? args[0] : args]);
    const at = failing.indexOf(name);
    if (at >= 0) {
      failing.splice(at, 1);
      return { ok: false as const, error: `${name} refused` };
    }
    return { ok: true as const, data: null };
  };
  const api: FormWrites = { putFacts: step("facts"), createAddress: step("address"), upload: step("upload"), submit: step("submit") };
  return { api, calls, names: () => calls.map((c) => c[0]) };
}

const plan = (submit = true) => ({ iso: "GB", numberType: "local", rows: formRows(GB, []), answers, submit });

describe("sending a requirements form", () => {
  it("sends the facts in one write, the address, each file with its first accepted type, then submits", async () => {
    const w = writes();
    expect(await sendForm(plan(), nothingSaved(), w.api)).toEqual({ ok: true });
    expect(w.names()).toEqual(["facts", "address", "upload", "submit"]);
    expect(w.calls[0]![1]).toEqual([
      { field: "business_name", value: "Quill & Co" },
      { field: "rep_email", value: "ops@quill.test" },
      { field: "business_identity", value: "Retail" },
    ]);
    expect(w.calls[1]![1]).toEqual({ street: "1 High St", street_secondary: null, city: "London", region: null, postal_code: "N1 1AA", iso_country: "GB" });
    expect(w.calls[2]![1]).toEqual({ document_type: "utility_bill", iso_country: "GB", name: "bill.pdf", mime_type: "application/pdf", data: "JVBERg==" });
    expect(w.calls[3]![1]).toEqual(["GB", "local"]);
  });

  it.each([
    ["facts", ["facts"], ["facts", "address", "upload", "submit"]],
    ["address", ["facts", "address"], ["address", "upload", "submit"]],
    ["upload", ["facts", "address", "upload"], ["upload", "submit"]],
    ["submit", ["facts", "address", "upload", "submit"], ["submit"]],
  ])("a failing %s stops the send with its error; sending again sends only what is not saved, then submits", async (failing, first, second) => {
    const w = writes([failing]);
    const saved = nothingSaved();
    expect(await sendForm(plan(), saved, w.api)).toEqual({ ok: false, error: `${failing} refused` });
    expect(w.names()).toEqual(first);
    w.calls.length = 0;
    expect(await sendForm(plan(), saved, w.api)).toEqual({ ok: true });
    expect(w.names()).toEqual(second);
  });

  it("without its own submission the form saves the pieces only; a changed answer is sent again", async () => {
    const w = writes();
    const saved = nothingSaved();
    await sendForm(plan(false), saved, w.api);
    expect(w.names()).toEqual(["facts", "address", "upload"]);
    w.calls.length = 0;
    const changed = { ...plan(false), answers: { ...answers, values: { ...answers.values, rep_email: "desk@quill.test" } } };
    await sendForm(changed, saved, w.api);
    expect(w.calls).toEqual([["facts", [{ field: "rep_email", value: "desk@quill.test" }]]]);
  });

  it("an incomplete address is not sent", async () => {
    const w = writes();
    await sendForm({ ...plan(), answers: { ...answers, address: { street: "1 High St" } } }, nothingSaved(), w.api);
    expect(w.names()).toEqual(["facts", "upload", "submit"]);
  });
});

describe("requirement names from the service", () => {
  const send = async (requirement: Requirement, files: Record<string, typeof file> = {}) => {
    const w = writes();
    const check: RequirementsCheck = { ...GB, blocking: [requirement, { name: "rep_email", state: "missing" }], optional: [] };
    await sendForm({ iso: "GB", numberType: "local", rows: formRows(check, []), answers: { values: {}, address: {}, files }, submit: false }, nothingSaved(), w.api);
    return w.names();
  };

  it.each(HOSTILE_KEYS)("a requirement named %s answers only with what was typed or picked", async (name) => {
    expect(await send({ name, state: "missing" })).toEqual([]);
    expect(await send({ name, state: "missing", accepts: ["utility_bill"] })).toEqual([]);
    // An empty file answers nothing either; one with content is sent.
    expect(await send({ name, state: "missing", accepts: ["utility_bill"] }, { [name]: { ...file, size: 0 } })).toEqual([]);
    expect(await send({ name, state: "missing", accepts: ["utility_bill"] }, { [name]: file })).toEqual(["upload"]);
  });
});
