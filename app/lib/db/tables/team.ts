// Team tables that need no more than the standard operations and, for some, one-row store and delete.
import { sessionsTable, memberGroupsTable, teamFilesTable } from "../schema/teamAndUser";
import { standardMapping } from "../access/mapping";
import { tableOperations } from "../access/tableOperations";
import { upsertOneFromService } from "../access/upsert";
import { deleteByServerIds } from "../access/deleteWhere";
import type { ServiceRecord } from "../access/records";
import type { MemberGroup } from "../models";

const sessions = tableOperations(sessionsTable.name, standardMapping(sessionsTable, {
  times: "date",
  // The service names its expiry `expires_at`; the column keeps the text as given.
  extra: (r) => ({ api_expires_at: r.expires_at ?? r.api_expires_at ?? null }),
}));
export const syncSessionsFromAPI = sessions.storeMany("syncSessionsFromAPI");
export const deleteSessionsBatch = sessions.deleteMany("deleteSessionsBatch");
export const deleteSessionsByUser = sessions.deleteByScope("deleteSessionsByUser", "user_id");
export const clearAllSessions = sessions.clearAll("clearAllSessions");

const memberGroups = tableOperations(memberGroupsTable.name, standardMapping(memberGroupsTable, {
  times: "stamp",
  jsonEmptyListWhenMissing: ["member_user_ids"],
}));
export const syncMemberGroupsFromAPI = memberGroups.storeMany("syncMemberGroupsFromAPI");
export const deleteMemberGroupsBatch = memberGroups.deleteMany("deleteMemberGroupsBatch");
export const deleteMemberGroupsByTeam = memberGroups.deleteByScope("deleteMemberGroupsByTeam", "team_id");
export const clearAllMemberGroups = memberGroups.clearAll("clearAllMemberGroups");
export function upsertMemberGroup(record: ServiceRecord): Promise<MemberGroup | null> {
  return upsertOneFromService(memberGroupsTable.name, "upsertMemberGroup", record, memberGroups.mapping);
}
export function deleteMemberGroupLocal(serverId: string): Promise<number> {
  return deleteByServerIds(memberGroupsTable.name, "deleteMemberGroupLocal", [serverId]);
}

const teamFiles = tableOperations(teamFilesTable.name, standardMapping(teamFilesTable, { times: "stamp" }));
export const syncTeamFilesFromAPI = teamFiles.storeMany("syncTeamFilesFromAPI");
export const deleteTeamFilesBatch = teamFiles.deleteMany("deleteTeamFilesBatch");
export const deleteTeamFilesByTeam = teamFiles.deleteByScope("deleteTeamFilesByTeam", "team_id");
export const clearAllTeamFiles = teamFiles.clearAll("clearAllTeamFiles");

