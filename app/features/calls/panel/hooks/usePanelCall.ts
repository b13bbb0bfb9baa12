import { Q } from "@nozbe/watermelondb";
import { useMemo } from "react";
import { database, observeAllColumns, useObservableRecords, type CallHistory } from "../../../../lib/db";
import { callHistoryTable } from "../../../../lib/db/schema/callsAndSounds";
import { panelCallFromRow, type PanelCall } from "../model/panelCall";

// The panel is keyed by the call's server id, else its local id.
const observeCall = (key: string) => observeAllColumns(database.get<CallHistory>(callHistoryTable.name).query(Q.or(Q.where("server_id", key), Q.where("id", key)), Q.take(1)));

/** The stored call, kept up to date as sync changes it; null until found. */
export function usePanelCall(key: string): { call: PanelCall | null; loaded: boolean } {
  const { records, loaded } = useObservableRecords(key || null, observeCall);
  const row = records[0];
  // Every change of a column comes as a new list, so the row is read again then.
  const call = useMemo(() => (row ? panelCallFromRow(row._raw as unknown as Record<string, unknown>) : null), [records, row]);
  return { call, loaded };
}
