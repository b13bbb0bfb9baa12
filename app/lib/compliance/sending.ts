// Sending a requirements form: the facts in one write, the address, each
// picked file, then (when the form submits itself) the submission. Each step
// stops the send at its failure; what was saved is remembered, so sending
// again after a failure sends only what is not saved yet, then submits.
import { createComplianceAddress, putComplianceFacts, submitCompliance, uploadComplianceDocument } from "../api";
import { own } from "../lookup";
import { addressBody, isAddressComplete, type AddressParts } from "./address";
import { complianceWrite, type WriteResult } from "./queries";
import { requirementKind, type FormRow } from "./requirements";
import type { PickedFile } from "./uploads";

export interface FormAnswers {
  values: Readonly<Record<string, string>>;
  address: AddressParts;
  files: Readonly<Record<string, PickedFile>>;
}

/** What an earlier send of this form already saved. */
export interface SavedPieces {
  facts: Record<string, string>;
  address: string | null;
  files: Record<string, PickedFile>;
}

// Keyed by requirement names from the service: tables without a prototype, so
// a name such as "__proto__" is stored as any other.
export const nothingSaved = (): SavedPieces => ({ facts: Object.create(null) as Record<string, string>, address: null, files: Object.create(null) as Record<string, PickedFile> });

export interface FormWrites {
  putFacts(body: Array<{ field: string; value: string }>): Promise<WriteResult<unknown>>;
  createAddress(body: ReturnType<typeof addressBody>): Promise<WriteResult<unknown>>;
  upload(body: { document_type: string; iso_country: string; name: string; mime_type: string; data: string }): Promise<WriteResult<unknown>>;
  submit(iso: string, numberType: string): Promise<WriteResult<unknown>>;
}

export const serviceWrites: FormWrites = {
  putFacts: (body) => complianceWrite(() => putComplianceFacts(body)),
  createAddress: (body) => complianceWrite(() => createComplianceAddress(body)),
  upload: (body) => complianceWrite(() => uploadComplianceDocument(body)),
  submit: (iso, numberType) => complianceWrite(() => submitCompliance(iso, numberType)),
};

export interface SendPlan {
  iso: string;
  numberType: string;
  rows: readonly FormRow[];
  answers: FormAnswers;
  /** Whether the submission is the form's last step (else its caller submits). */
  submit: boolean;
}

export type SendOutcome = { ok: true } | { ok: false; error: string };

/** Sends what is not saved yet; `saved` is updated step by step. */
export async function sendForm(plan: SendPlan, saved: SavedPieces, writes: FormWrites = serviceWrites): Promise<SendOutcome> {
  const { rows, answers, iso } = plan;
  const facts = rows
    .filter((r) => ["value", "choice"].includes(requirementKind(r.requirement)))
    .map((r) => ({ field: r.requirement.name, value: (own(answers.values, r.requirement.name) ?? "").trim() }))
    .filter((f) => f.value !== "" && own(saved.facts, f.field) !== f.value);
  if (facts.length > 0) {
    const result = await writes.putFacts(facts);
    if (!result.ok) return result;
    for (const f of facts) saved.facts[f.field] = f.value;
  }

  if (rows.some((r) => requirementKind(r.requirement) === "address") && isAddressComplete(iso, answers.address)) {
    const body = addressBody(iso, answers.address);
    const key = JSON.stringify(body);
    if (saved.address !== key) {
      const result = await writes.createAddress(body);
      if (!result.ok) return result;
      saved.address = key;
    }
  }

  for (const row of rows) {
    const name = row.requirement.name;
    const file = own(answers.files, name);
    if (!file || file.size <= 0 || own(saved.files, name) === file) continue;
    const result = await writes.upload({
      document_type: row.requirement.accepts?.[0] ?? name,
      iso_country: iso,
      name: file.name,
      mime_type: file.type || "application/octet-stream",
      data: file.data,
    });
    if (!result.ok) return result;
    saved.files[name] = file;
  }

  if (plan.submit) {
    const result = await writes.submit(iso, plan.numberType);
    if (!result.ok) return result;
  }
  return { ok: true };
}
