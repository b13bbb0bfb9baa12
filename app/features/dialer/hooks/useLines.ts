// The own lines from the local phone_numbers table, and the selected one.
import { useEffect, useMemo } from "react";
import { useStore } from "zustand";
import { createTableStore, useTableStore, type PhoneNumber } from "../../../lib/db";
import { phoneNumbersTable } from "../../../lib/db/schema/phoneNumbers";
import { linesFromRows, reconcileSelection, selectedLine, type DialerLine } from "../lines";
import { selectedLineStore } from "../stores";

const phoneNumbersStore = createTableStore<PhoneNumber>(phoneNumbersTable.name, ["phone_number", "name", "emoji", "channel"]);

export interface DialerLines {
  lines: DialerLine[];
  loaded: boolean;
  selected: DialerLine | null;
  select(e164: string): void;
}

export function useDialerLines(): DialerLines {
  const { records, loaded } = useTableStore(phoneNumbersStore);
  const lines = useMemo(() => linesFromRows(records), [records]);
  const stored = useStore(selectedLineStore, (s) => s.selected);
  // Whenever the lines change and the selection is not one of them, the first line is selected.
  useEffect(() => {
    const next = reconcileSelection(lines, stored);
    if (next !== stored) selectedLineStore.getState().select(next);
  }, [lines, stored]);
  return useMemo(
    () => ({ lines, loaded, selected: selectedLine(lines, stored), select: (e164: string) => selectedLineStore.getState().select(e164) }),
    [lines, loaded, stored],
  );
}
