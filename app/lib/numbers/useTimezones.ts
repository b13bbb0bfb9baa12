import { useMemo } from "react";
import { Q } from "@nozbe/watermelondb";
import { useQuery } from "@tanstack/react-query";
import { retryTwice } from "../api";
import { database, observeAllColumns, useObservableRecords, type Timezone } from "../db";
import { timezonesTable } from "../db/schema/teamAndUser";
import type { TimezoneChoice } from "../schedule/timezones";
import { syncTimezonesLogged } from "./timezoneSync";

export const timezonesKey = ["timezones", "sync"] as const;
const DAY_MS = 86_400_000;

/** The local timezones by name, refreshed from the service at most once a day. */
export function useTimezones(): { zones: TimezoneChoice[]; loaded: boolean } {
  const { records, loaded } = useObservableRecords("timezones", () => observeAllColumns(database.get<Timezone>(timezonesTable.name).query(Q.sortBy("name", Q.asc))));
  useQuery({ queryKey: timezonesKey, queryFn: syncTimezonesLogged, staleTime: DAY_MS, gcTime: DAY_MS, refetchOnWindowFocus: false, retry: retryTwice });
  const zones = useMemo(
    () => records.map((z) => ({ id: z.serverId, name: z.name, utc_offset: z.utcOffset, timezone_identifier: z.timezoneIdentifier })),
    [records],
  );
  return { zones, loaded };
}
