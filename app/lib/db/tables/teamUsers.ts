import { Q } from "@nozbe/watermelondb";
import { database } from "../database";
import { teamUsersTable } from "../schema/teamAndUser";
import type { TeamUser } from "../models";
import { standardMapping } from "../access/mapping";
import { tableOperations } from "../access/tableOperations";
import { deleteWhere } from "../access/deleteWhere";
import { lastRecordPerId } from "../access/upsert";
import { isServiceRecord, type ServiceRecord } from "../access/records";
import { storeTime } from "../access/clock";
import { applyValues } from "../access/write";
import { listIn, replyData, type ListOperation } from "./reply";

const TABLE = teamUsersTable.name;
const ops = tableOperations(TABLE, standardMapping(teamUsersTable, { times: "stamp", notWritten: ["api_joined_at"] }));

export const syncTeamUsersFromSync = ops.storeMany("syncTeamUsersFromSync");
export const deleteTeamUsersBatch = ops.deleteMany("deleteTeamUsersBatch");
export const deleteTeamUsersByTeam = ops.deleteByScope("deleteTeamUsersByTeam", "team_id");
export const clearAllTeamUsers = ops.clearAll("clearAllTeamUsers");

/**
 * Replaces the members with the service's full list: stores every user and
 * deletes the rows that are not in it, in one batch. An empty list, or one
 * with a user the store cannot identify, deletes nothing: a team always has
 * at least the signed-in user, so such an answer is incomplete, and taking it
 * as the whole team would wipe every member from the screens.
 */
export async function syncTeamUsersFromAPIResponse(users: readonly unknown[]): Promise<{ totalCount: number }> {
  const records = lastRecordPerId(users.filter(isServiceRecord));
  if (records.length === 0) return { totalCount: 0 };
  const trustedForDeletes = users.every(isServiceRecord);
  await database.write(async () => {
    const collection = database.get<TeamUser>(TABLE);
    const rows = await collection.query().fetch();
    const byServerId = new Map(rows.map((row) => [row.serverId, row]));
    const keep = new Set(records.map((r) => r.id));
    const now = storeTime();
    const changes = records.map((record: ServiceRecord) => {
      const row = byServerId.get(record.id);
      if (row) return row.prepareUpdate((r) => applyValues(r, ops.mapping(record, { now, existing: row })));
      return collection.prepareCreate((r) => {
        r._setRaw("server_id", record.id);
        applyValues(r, ops.mapping(record, { now, existing: null }));
      });
    });
    const removals = trustedForDeletes
      ? rows.filter((row) => !keep.has(row.serverId)).map((row) => row.prepareDestroyPermanently())
      : [];
    await database.batch([...changes, ...removals]);
  }, "syncTeamUsersFromAPIResponse");
  return { totalCount: records.length };
}

/** Fetches the team's members and replaces the local rows with them. */
export async function fetchAndReplaceTeamUsers(listTeamUsers: ListOperation): Promise<{ totalCount: number }> {
  const data = replyData(await listTeamUsers(), "Failed to fetch team users");
  return syncTeamUsersFromAPIResponse(listIn(data, "users"));
}

export function deleteTeamUser(userId: string): Promise<number> {
  if (!userId) return Promise.resolve(0);
  return deleteWhere(TABLE, "deleteTeamUser", [Q.where("user_id", userId)]);
}

async function updateByUserId(writeName: string, userId: string, values: Record<string, unknown>): Promise<number> {
  if (!userId) return 0;
  return database.write(async () => {
    const rows = await database.get<TeamUser>(TABLE).query(Q.where("user_id", userId)).fetch();
    const now = storeTime();
    await database.batch(rows.map((row) => row.prepareUpdate((r) => applyValues(r, { ...values, updated_at: now }))));
    return rows.length;
  }, writeName);
}

export function setTeamUserRole(userId: string, role: string): Promise<number> {
  return updateByUserId("setTeamUserRole", userId, { role });
}

/** An empty extension clears it. */
export function setTeamUserExtension(userId: string, extension: string | null): Promise<number> {
  return updateByUserId("setTeamUserExtension", userId, { extension: extension ? extension : null });
}

/** Members by name, else e-mail, lower-cased, in the user's locale order. */
export function sortTeamUsers(users: readonly TeamUser[]): TeamUser[] {
  const key = (u: TeamUser) => (u.name || u.email || "").toLowerCase();
  return [...users].sort((a, b) => key(a).localeCompare(key(b)));
}

export async function getSortedTeamUsers(): Promise<TeamUser[]> {
  return sortTeamUsers(await database.get<TeamUser>(TABLE).query().fetch());
}
