// The workspace's calendar connections (read from the local table, so one the
// service adds after a Google sign-in arrives by history sync), a
// connection's targets, the number's booking, and their writes. Whether a
// receptionist can book is part of its tool catalogue, so every change of
// the connections or the booking reads the receptionists again.
import { Q } from "@nozbe/watermelondb";
import { queryOptions, useQuery, useQueryClient } from "@tanstack/react-query";
import { useEffect, useMemo, useRef, useState } from "react";
import { apiErrorMessage, connectCalendar, disconnectCalendar, getNumberBooking, listCalendars, listCalendarTargets, startGoogle, switchCalendar, updateNumberBooking } from "../../../lib/api";
import { database, deleteCalendarConnectionsBatch, fetchAndStoreCalendars, syncCalendarConnectionsFromAPI, type CalendarConnection } from "../../../lib/db";
import { useObservableRecords } from "../../../lib/db/access/useObservableRecords";
import { replyData, type ServiceReply } from "../../../lib/db/tables/reply";
import { allReceptionistsKey } from "../../../lib/sounds";
import { createGuardedWrites } from "../shared/guardedWrites";
import { connectionOf, type CalendarTarget, type NumberBooking } from "./bookingText";

export const calendarKeys = {
  list: ["calendars"] as const,
  targets: (connectionId: string) => ["calendar-targets", connectionId] as const,
  booking: (numberId: string) => ["number-booking", numberId] as const,
};

async function read<T>(call: () => PromiseLike<unknown>, failure: string, pick: (data: unknown) => T): Promise<T> {
  let reply: unknown;
  try {
    reply = await call();
  } catch (error) {
    throw new Error(apiErrorMessage(error) ?? failure);
  }
  return pick(replyData(reply as ServiceReply, failure, { dataRequired: false }));
}

export const bookingQuery = (numberId: string) =>
  queryOptions({
    queryKey: calendarKeys.booking(numberId),
    queryFn: () => read(() => getNumberBooking(numberId), "Failed to load booking settings", (d) => (d && typeof d === "object" && typeof (d as NumberBooking).connection_id === "string" ? (d as NumberBooking) : null)),
    enabled: numberId !== "",
    refetchOnWindowFocus: false,
  });

const connectionsQuery = () => database.get<CalendarConnection>("calendar_connections").query(Q.sortBy("api_created_at", Q.asc));

/** Connections oldest first, from the local table; the list is fetched again only while `fetching`. */
export function useConnections(fetching: boolean) {
  const client = useQueryClient();
  const { records: rows, loaded } = useObservableRecords("calendar-connections", () => connectionsQuery().observeWithColumns(["provider", "account_label", "state", "state_reason"]));
  useQuery({ queryKey: calendarKeys.list, queryFn: () => fetchAndStoreCalendars(() => listCalendars() as PromiseLike<ServiceReply>), enabled: fetching, refetchOnWindowFocus: false });
  const connections = useMemo(() => rows.map(connectionOf), [rows]);
  // A connection added (a Google sign-in coming back by sync), removed or
  // switched changes what the receptionists can book.
  const usable = loaded ? connections.map((c) => `${c.id}:${c.state}`).join(",") : null;
  const seen = useRef<string | null>(null);
  useEffect(() => {
    if (usable === null) return;
    if (seen.current !== null && seen.current !== usable) void client.invalidateQueries({ queryKey: allReceptionistsKey });
    seen.current = usable;
  }, [usable, client]);
  return connections;
}

export function useTargets(connectionId: string | null, open: boolean) {
  const query = useQuery({
    queryKey: calendarKeys.targets(connectionId ?? ""),
    queryFn: () => read(() => listCalendarTargets(connectionId!), "That calendar did not answer", (d) => (Array.isArray((d as { targets?: unknown })?.targets) ? ((d as { targets: CalendarTarget[] }).targets) : [])),
    enabled: open && Boolean(connectionId),
    refetchOnWindowFocus: false,
  });
  return { targets: query.data ?? [], error: query.error instanceof Error ? query.error.message : null, loading: query.isFetching };
}

type Kind = "connect" | "disconnect" | "switch" | "google" | "save";

export function useCalendarWrites(numberId: string) {
  const client = useQueryClient();
  const [busy, setBusy] = useState<Partial<Record<Kind, boolean>>>({});
  const [run] = useState(() => createGuardedWrites<Kind>((kind, on) => setBusy((b) => ({ ...b, [kind]: on }))));
  const toolsChanged = () => void client.invalidateQueries({ queryKey: allReceptionistsKey });
  const stored = async (reply: unknown) => {
    const rec = (reply as { data?: unknown })?.data;
    if (rec && typeof rec === "object" && typeof (rec as { id?: unknown }).id === "string") await syncCalendarConnectionsFromAPI([rec as { id: string }]);
    void client.invalidateQueries({ queryKey: calendarKeys.list });
    toolsChanged();
  };
  return {
    busy,
    async connect(apiKey: string) {
      const r = await run("connect", () => connectCalendar({ provider: "calcom", api_key: apiKey }), { busy: "Already connecting", failed: "That key did not work" });
      if (r.success) await stored(r.reply);
      return r;
    },
    async disconnect(id: string) {
      const r = await run("disconnect", () => disconnectCalendar(id), { busy: "Already disconnecting", failed: "Failed to disconnect" });
      if (r.success) {
        await deleteCalendarConnectionsBatch([id]);
        void client.invalidateQueries({ queryKey: calendarKeys.list });
        void client.invalidateQueries({ queryKey: calendarKeys.booking(numberId) });
        toolsChanged();
      }
      return r;
    },
    async switchOn(id: string, on: boolean) {
      const r = await run("switch", () => switchCalendar(id, { on }), { busy: "Already switching", failed: on ? "Failed to switch on" : "Failed to switch off" });
      if (r.success) await stored(r.reply);
      return r;
    },
    async startGoogle() {
      const r = await run("google", () => startGoogle(), { busy: "Already starting", failed: "Could not start the Google sign-in" });
      return r.success ? { success: true as const, address: (r.reply as { data?: { authorize_url?: unknown } })?.data?.authorize_url } : r;
    },
    async save(body: NumberBooking) {
      const r = await run("save", () => updateNumberBooking(numberId, body), { busy: "Already saving", failed: "Failed to save booking settings" });
      if (r.success) {
        client.setQueryData(calendarKeys.booking(numberId), (r.reply as { data?: NumberBooking })?.data ?? body);
        toolsChanged();
      }
      return r;
    },
  };
}
