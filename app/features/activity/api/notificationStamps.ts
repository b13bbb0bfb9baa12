// Local read and dismiss stamps of notifications, written before the service
// confirms them and put back when it refuses.
import { Q } from "@nozbe/watermelondb";
import { database, type Notification } from "../../../lib/db";
import { prepareLocalUpdate } from "../../../lib/db/access/write";
import { storeTime } from "../../../lib/db/access/clock";

const TABLE = "notifications";
const iso = () => new Date(storeTime()).toISOString();

export interface Stamps {
  readAt: string | null;
  dismissedAt: string | null;
}

/** Marks the still-unread rows among the ids read; answers the ids it changed. */
export function setNotificationsRead(serverIds: readonly string[]): Promise<string[]> {
  if (serverIds.length === 0) return Promise.resolve([]);
  return database.write(async () => {
    const rows = await database.get<Notification>(TABLE).query(Q.where("server_id", Q.oneOf([...serverIds])), Q.where("read_at", null)).fetch();
    const at = iso();
    await database.batch(rows.map((row) => prepareLocalUpdate(row, { read_at: at })));
    return rows.map((row) => row._getRaw("server_id") as string);
  }, "setNotificationsRead");
}

/** Clears the read stamp of exactly these rows. */
export function setNotificationsUnread(serverIds: readonly string[]): Promise<number> {
  if (serverIds.length === 0) return Promise.resolve(0);
  return database.write(async () => {
    const rows = await database.get<Notification>(TABLE).query(Q.where("server_id", Q.oneOf([...serverIds]))).fetch();
    await database.batch(rows.map((row) => prepareLocalUpdate(row, { read_at: null })));
    return rows.length;
  }, "setNotificationsUnread");
}

/** Marks every unread row read; answers the ids it changed. */
export function setAllNotificationsRead(): Promise<string[]> {
  return database.write(async () => {
    const rows = await database.get<Notification>(TABLE).query(Q.where("read_at", null)).fetch();
    const at = iso();
    await database.batch(rows.map((row) => prepareLocalUpdate(row, { read_at: at })));
    return rows.map((row) => row._getRaw("server_id") as string);
  }, "setAllNotificationsRead");
}

export async function readStamps(serverId: string): Promise<Stamps | null> {
  const rows = await database.get<Notification>(TABLE).query(Q.where("server_id", serverId), Q.take(1)).fetch();
  const row = rows[0];
  if (!row) return null;
  return { readAt: (row._getRaw("read_at") as string | null) ?? null, dismissedAt: (row._getRaw("dismissed_at") as string | null) ?? null };
}

export function setNotificationStamps(serverId: string, stamps: Stamps): Promise<void> {
  return database.write(async () => {
    const rows = await database.get<Notification>(TABLE).query(Q.where("server_id", serverId), Q.take(1)).fetch();
    if (rows[0]) await database.batch([prepareLocalUpdate(rows[0], { read_at: stamps.readAt, dismissed_at: stamps.dismissedAt })]);
  }, "setNotificationStamps");
}

export const nowIso = iso;
