import { Q } from "@nozbe/watermelondb";
import { database, type Contact } from "../../../lib/db";

/** The saved contact with exactly this number, read once. */
export async function findContactByNumber(e164: string): Promise<{ id: string; title: string } | null> {
  const rows = await database.get<Contact>("contacts").query(Q.where("phone_e164", e164), Q.where("is_deleted", Q.notEq(true)), Q.take(1)).fetch();
  const row = rows[0];
  if (!row) return null;
  return { id: row.serverId, title: `${row.firstName ?? ""} ${row.lastName ?? ""}`.trim() };
}
