import { useMemo } from "react";
import { Q } from "@nozbe/watermelondb";
import { useStore } from "zustand";
import { database, observeAllColumns, useObservableRecords, type PhoneNumber } from "../db";
import { phoneNumbersTable } from "../db/schema/phoneNumbers";
import { PRESENCE_TTL_MS, presenceStore } from "../presence";
import { currentUserStore } from "../stores/current-user-store";
import { numberDetailFromRow, readUsers, type NumberDetail } from "./numberDetail";
import { buildRoster, type RosterEntry } from "./roster";

const byServerId = (id: string) => observeAllColumns(database.get<PhoneNumber>(phoneNumbersTable.name).query(Q.where("server_id", id), Q.take(1)));

/** The number's settings from its local row; null until the row is stored. */
export function useNumberDetail(numberId: string | null | undefined): { detail: NumberDetail | null; loaded: boolean } {
  const { records, loaded } = useObservableRecords(numberId ? `num-detail:${numberId}` : null, () => byServerId(numberId!));
  const row = records[0];
  // Each emission is a new list, while the row object itself is updated in place.
  const detail = useMemo(() => (row ? numberDetailFromRow(row) : null), [records]);
  return { detail, loaded };
}

/** The number's users as a roster (empty below two users), on line first. */
export function useNumberRoster(numberId: string | null | undefined): RosterEntry[] {
  const { records } = useObservableRecords(numberId ? `num-roster:${numberId}` : null, () =>
    database.get<PhoneNumber>(phoneNumbersTable.name).query(Q.where("server_id", numberId!), Q.take(1)).observeWithColumns(["users"]),
  );
  const selfId = useStore(currentUserStore, (s) => s.userId);
  const lastSeen = useStore(presenceStore, (s) => s.lastSeen);
  return useMemo(() => {
    const row = records[0];
    return buildRoster(row ? readUsers(row.getUsersArray()) : [], selfId, lastSeen, Date.now(), PRESENCE_TTL_MS);
  }, [records, selfId, lastSeen]);
}
