// What the form may fill from the customer's own contact: a saved contact's
// first and whole name, and the number.
import { Q } from "@nozbe/watermelondb";
import { map } from "rxjs";
import { useMemo } from "react";
import { database, observeAllColumns, useObservableRecords } from "../../../../lib/db";
import type { ContactFacts } from "../model/fields";
import { plusNumber } from "../model/fill";

type Raw = Record<string, unknown>;

export function useContactFacts(number: string, shownName: string | null): ContactFacts {
  const e164 = number ? plusNumber(number) : null;
  const { records } = useObservableRecords<Raw>(e164, (n) =>
    observeAllColumns(database.get("contacts").query(Q.where("phone_e164", n))).pipe(map((rows) => rows.map((r) => ({ ...(r._raw as unknown as Raw) })))),
  );
  return useMemo(() => {
    const saved = records.find((r) => r.is_deleted !== true);
    const fullName = saved ? `${String(saved.first_name ?? "")} ${String(saved.last_name ?? "")}`.trim() || null : null;
    return {
      name: fullName ?? (shownName || e164 || "them"),
      firstName: fullName ? fullName.split(/\s+/)[0]! : null,
      fullName,
      number: e164,
    };
  }, [records, shownName, e164]);
}
