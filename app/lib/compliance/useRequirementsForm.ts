import { useCallback, useMemo, useRef, useState } from "react";
import { own } from "../lookup";
import { isAddressComplete, type AddressPart, type AddressParts } from "./address";
import { useComplianceFacts } from "./queries";
import { formRows, isOpen, requirementKind, type FormRow, type RequirementsCheck } from "./requirements";
import { nothingSaved, sendForm, serviceWrites, type FormWrites, type SavedPieces } from "./sending";
import type { PickedFile } from "./uploads";

export interface RequirementsForm {
  check: RequirementsCheck | null;
  /** A check is there and the stored facts are read (they decide whether the contact e-mail is asked). */
  ready: boolean;
  rows: FormRow[];
  values: Record<string, string>;
  setValue(name: string, value: string): void;
  address: AddressParts;
  setAddressPart(part: AddressPart, value: string): void;
  files: Record<string, PickedFile>;
  pickFile(name: string, file: PickedFile): void;
  answered(row: FormRow): boolean;
  /** Open blocking requirements (the contact e-mail included) not answered yet. */
  outstanding: number;
  canSend: boolean;
  sending: boolean;
  /** Saves every piece and submits; false (the error handed to onError) at the first failure. */
  send(): Promise<boolean>;
  /** Saves every piece without submitting; throws at the first failure. */
  savePieces(): Promise<void>;
}

/** The state of a requirements form over one check. */
export function useRequirementsForm(check: RequirementsCheck | null, onError: (text: string) => void, writes: FormWrites = serviceWrites): RequirementsForm {
  const facts = useComplianceFacts(check !== null);
  const stored = useMemo(() => (facts.data ?? []).map((f) => f.field), [facts.data]);
  const rows = useMemo(() => formRows(check, stored), [check, stored]);
  const [values, setValues] = useState<Record<string, string>>({});
  const [address, setAddress] = useState<AddressParts>({});
  const [files, setFiles] = useState<Record<string, PickedFile>>({});
  const [sending, setSending] = useState(false);
  const running = useRef(false);
  const saved = useRef<SavedPieces>(nothingSaved());
  const iso = (check?.iso_country ?? "").toUpperCase();

  const answered = useCallback(
    (row: FormRow) => {
      const name = row.requirement.name;
      switch (requirementKind(row.requirement)) {
        case "value":
        case "choice":
          return (own(values, name) ?? "").trim() !== "";
        case "upload":
          // A picked file answers only with content: an empty one is no document.
          return (own(files, name)?.size ?? 0) > 0;
        case "address":
          return isAddressComplete(iso, address);
      }
    },
    [values, files, address, iso],
  );
  const outstanding = rows.filter((r) => r.blocking && isOpen(r.requirement) && !answered(r)).length;
  const ready = check !== null && !facts.isPending;
  const canSend = ready && outstanding === 0 && !sending;

  const latest = useRef({ rows, values, address, files, check });
  latest.current = { rows, values, address, files, check };

  const run = useCallback(
    async (submit: boolean) => {
      const now = latest.current;
      if (running.current || !now.check) return { ok: false as const, error: null };
      running.current = true;
      setSending(true);
      try {
        const plan = {
          iso: (now.check.iso_country ?? "").toUpperCase(),
          numberType: now.check.number_type ?? "local",
          rows: now.rows,
          answers: { values: now.values, address: now.address, files: now.files },
          submit,
        };
        const outcome = await sendForm(plan, saved.current, writes);
        if (outcome.ok && submit) {
          setValues({});
          setAddress({});
          setFiles({});
          saved.current = nothingSaved();
        }
        return outcome.ok ? { ok: true as const } : { ok: false as const, error: outcome.error };
      } finally {
        running.current = false;
        setSending(false);
      }
    },
    [writes],
  );

  const send = useCallback(async () => {
    const outcome = await run(true);
    if (!outcome.ok && outcome.error) onError(outcome.error);
    return outcome.ok;
  }, [run, onError]);

  const savePieces = useCallback(async () => {
    const outcome = await run(false);
    if (!outcome.ok) throw new Error(outcome.error ?? "Could not save that. Try again.");
  }, [run]);

  return {
    check,
    ready,
    rows,
    values,
    setValue: (name, value) => setValues((v) => ({ ...v, [name]: value })),
    address,
    setAddressPart: (part, value) => setAddress((a) => ({ ...a, [part]: value })),
    files,
    pickFile: (name, file) => setFiles((f) => ({ ...f, [name]: file })),
    answered,
    outstanding,
    canSend,
    sending,
    send,
    savePieces,
  };
}
