// The teammates a conversation can be assigned to: the users of its number, or of its WhatsApp sender.
import { useMemo } from "react";
import { Q, type Model } from "@nozbe/watermelondb";
import { database, useObservableRecords } from "../../../lib/db";
import { rosterOf, type Person } from "../model/people";

export function useRoster(source: { phoneNumberId?: string | null; whatsappSenderId?: string | null }): Person[] {
  const table = source.whatsappSenderId ? "whatsapp_senders" : "phone_numbers";
  const id = source.whatsappSenderId || source.phoneNumberId || null;
  const { records } = useObservableRecords<Model>(id ? `${table}:${id}` : null, () =>
    database.get<Model>(table).query(Q.where("server_id", id!), Q.take(1)).observeWithColumns(["users"]),
  );
  const users = records[0]?._getRaw("users");
  return useMemo(() => {
    let list: unknown = [];
    try {
      list = typeof users === "string" && users !== "" ? JSON.parse(users) : [];
    } catch {
      list = [];
    }
    return rosterOf(list);
  }, [users]);
}
