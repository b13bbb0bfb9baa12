// A receptionist's skills and custom tools as whole lists: a list answer is
// the receptionist's full set, so rows it lacks are gone from the service too.
import { Q } from "@nozbe/watermelondb";
import { database } from "../database";
import { customToolsTable, skillsTable } from "../schema/receptionist";
import type { CustomTool, Skill } from "../models";
import { deleteWhere } from "../access/deleteWhere";
import { isServiceRecord, type ServiceRecord } from "../access/records";
import { syncCustomToolsFromAPI, syncSkillsFromAPI } from "./receptionist";

async function replaceList(table: string, writeName: string, receptionistId: string, records: readonly unknown[], store: (rows: ServiceRecord[]) => Promise<unknown>): Promise<void> {
  if (!receptionistId) return;
  const rows = records.filter(isServiceRecord).map((r) => ({ ...r, receptionist_id: r.receptionist_id ?? receptionistId }));
  const ids = rows.map((r) => String(r.id));
  await store(rows);
  await deleteWhere(table, writeName, [Q.where("receptionist_id", receptionistId), Q.where("server_id", Q.notIn(ids))]);
}

export const storeSkillList = (receptionistId: string, records: readonly unknown[]) => replaceList(skillsTable.name, "storeSkillList", receptionistId, records, syncSkillsFromAPI);
export const storeCustomToolList = (receptionistId: string, records: readonly unknown[]) => replaceList(customToolsTable.name, "storeCustomToolList", receptionistId, records, syncCustomToolsFromAPI);

export const skillsOfReceptionistQuery = (receptionistId: string) => database.get<Skill>(skillsTable.name).query(Q.where("receptionist_id", receptionistId), Q.sortBy("position", Q.asc));
export const customToolsOfReceptionistQuery = (receptionistId: string) => database.get<CustomTool>(customToolsTable.name).query(Q.where("receptionist_id", receptionistId), Q.sortBy("position", Q.asc));
