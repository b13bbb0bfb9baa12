// The team's numbers, as a desk phone's caller ID can present them.
import { useMemo } from "react";
import { createTableStore, useTableStore, type PhoneNumber } from "../../../lib/db";

const linesStore = createTableStore<PhoneNumber>("phone_numbers", ["phone_number", "name"]);

export interface TeamLine {
  id: string;
  e164: string;
  name: string | null;
}

export function useTeamLines(): TeamLine[] {
  const { records } = useTableStore(linesStore);
  return useMemo(() => records.map((r) => ({ id: r.serverId, e164: r.phoneNumber ?? "", name: r.name || null })), [records]);
}
