import { Q } from "@nozbe/watermelondb";
import { useMemo } from "react";
import { database, useObservableRecords, type PhoneNumber } from "../../../lib/db";
import { rosterFromUsers, type RosterPerson } from "../roster";

const observeNumber = (serverId: string) => database.get<PhoneNumber>("phone_numbers").query(Q.where("server_id", serverId), Q.take(1)).observeWithColumns(["users"]);

/** The users of a workspace number as roster people. */
export function useNumberRoster(phoneNumberId: string | null | undefined): RosterPerson[] {
  const { records } = useObservableRecords(phoneNumberId || null, observeNumber);
  const users = records[0]?.users ?? null;
  return useMemo(() => (records[0] ? rosterFromUsers(records[0].getUsersArray()) : []), [records, users]);
}
