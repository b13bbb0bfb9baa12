import { Q } from "@nozbe/watermelondb";
import { database } from "../database";
import {
  aiReceptionistsTable,
  customVoicesTable,
  aiReceptionistCatalogsTable,
  knowledgeSourcesTable,
  skillsTable,
  customToolsTable,
} from "../schema/receptionist";
import type { AiReceptionist, AiReceptionistCatalog, CustomTool, KnowledgeSource, Skill } from "../models";
import { standardMapping } from "../access/mapping";
import { tableOperations } from "../access/tableOperations";
import { upsertOneFromService } from "../access/upsert";
import { deleteByServerIds } from "../access/deleteWhere";
import { storeTime } from "../access/clock";
import type { ServiceRecord } from "../access/records";
import { applyValues } from "../access/write";

// --- receptionists: one per phone number ---

const receptionists = tableOperations(aiReceptionistsTable.name, standardMapping(aiReceptionistsTable, { times: "stamp" }));
export const syncAiReceptionistsFromAPI = receptionists.storeMany("syncAiReceptionistsFromAPI");
export const deleteAiReceptionistsBatch = receptionists.deleteMany("deleteAiReceptionistsBatch");
export const deleteAiReceptionistsByPhoneNumber = receptionists.deleteByScope("deleteAiReceptionistsByPhoneNumber", "phone_number_id");
export const clearAllAiReceptionists = receptionists.clearAll("clearAllAiReceptionists");
export function upsertAiReceptionist(record: ServiceRecord): Promise<AiReceptionist | null> {
  return upsertOneFromService(aiReceptionistsTable.name, "upsertAiReceptionist", record, receptionists.mapping);
}

export function aiReceptionistByPhoneNumberQuery(phoneNumberId: string) {
  return database.get<AiReceptionist>(aiReceptionistsTable.name).query(Q.where("phone_number_id", phoneNumberId), Q.take(1));
}

export async function getAiReceptionistByPhoneNumber(phoneNumberId: string): Promise<AiReceptionist | null> {
  if (!phoneNumberId) return null;
  return (await aiReceptionistByPhoneNumberQuery(phoneNumberId).fetch())[0] ?? null;
}

export function aiReceptionistToService(row: AiReceptionist) {
  return {
    id: row.serverId,
    team_id: row.teamId,
    phone_number_id: row.phoneNumberId,
    prompt: row.prompt,
    first_message: row.firstMessage,
    first_message_no_answer: row.firstMessageNoAnswer,
    first_message_out_of_hours: row.firstMessageOutOfHours,
    voice_id: row.voiceId,
    speaking_speed: row.speakingSpeed ?? "normal",
    is_custom_voice_enabled: row.isCustomVoiceEnabled,
    created_at: row.apiCreatedAt ?? row.createdAt.toISOString(),
    updated_at: row.apiUpdatedAt ?? row.updatedAt.toISOString(),
  };
}

// --- catalogues last fetched per phone number (local only) ---

/** Keeps the number's catalogues as JSON text, creating its row when missing. */
export async function cacheReceptionistCatalogs(phoneNumberId: string | null | undefined, catalogs: unknown): Promise<void> {
  if (!phoneNumberId) return;
  await database.write(async () => {
    const collection = database.get<AiReceptionistCatalog>(aiReceptionistCatalogsTable.name);
    const [row] = await collection.query(Q.where("phone_number_id", phoneNumberId), Q.take(1)).fetch();
    const values = { phone_number_id: phoneNumberId, payload: JSON.stringify(catalogs ?? null), synced_at: storeTime() };
    if (row) await row.update((r) => applyValues(r, values));
    else await collection.create((r) => applyValues(r, values));
  }, "cacheReceptionistCatalogs");
}

// --- voices, knowledge, skills and tools ---

const voices = tableOperations(customVoicesTable.name, standardMapping(customVoicesTable, { times: "none" }));
export const syncCustomVoicesFromAPI = voices.storeMany("syncCustomVoicesFromAPI");
export const deleteCustomVoicesBatch = voices.deleteMany("deleteCustomVoicesBatch");
export const deleteCustomVoicesByTeam = voices.deleteByScope("deleteCustomVoicesByTeam", "team_id");
export const clearAllCustomVoices = voices.clearAll("clearAllCustomVoices");

const knowledge = tableOperations(knowledgeSourcesTable.name, standardMapping(knowledgeSourcesTable, {
  times: "stamp",
  json: ["file"],
  defaults: { content_format: "text" },
}));
export const syncKnowledgeSourcesFromAPI = knowledge.storeMany("syncKnowledgeSourcesFromAPI");
export const deleteKnowledgeSourcesBatch = knowledge.deleteMany("deleteKnowledgeSourcesBatch");
export const deleteKnowledgeSourcesByTeam = knowledge.deleteByScope("deleteKnowledgeSourcesByTeam", "team_id");
export const clearAllKnowledgeSources = knowledge.clearAll("clearAllKnowledgeSources");
export function upsertKnowledgeSource(record: ServiceRecord): Promise<KnowledgeSource | null> {
  return upsertOneFromService(knowledgeSourcesTable.name, "upsertKnowledgeSource", record, knowledge.mapping);
}
export function deleteKnowledgeSourceLocal(serverId: string): Promise<number> {
  return deleteByServerIds(knowledgeSourcesTable.name, "deleteKnowledgeSourceLocal", [serverId]);
}

const skills = tableOperations(skillsTable.name, standardMapping(skillsTable, { times: "stamp", jsonEmptyListWhenMissing: ["tools"] }));
export const syncSkillsFromAPI = skills.storeMany("syncSkillsFromAPI");
export const deleteSkillsBatch = skills.deleteMany("deleteSkillsBatch");
export const deleteSkillsByTeam = skills.deleteByScope("deleteSkillsByTeam", "team_id");
export const clearAllSkills = skills.clearAll("clearAllSkills");
export function upsertSkill(record: ServiceRecord): Promise<Skill | null> {
  return upsertOneFromService(skillsTable.name, "upsertSkill", record, skills.mapping);
}
export function deleteSkillLocal(serverId: string): Promise<number> {
  return deleteByServerIds(skillsTable.name, "deleteSkillLocal", [serverId]);
}

const tools = tableOperations(customToolsTable.name, standardMapping(customToolsTable, {
  times: "stamp",
  jsonEmptyListWhenMissing: ["parameters"],
}));
export const syncCustomToolsFromAPI = tools.storeMany("syncCustomToolsFromAPI");
export const deleteCustomToolsBatch = tools.deleteMany("deleteCustomToolsBatch");
export const deleteCustomToolsByTeam = tools.deleteByScope("deleteCustomToolsByTeam", "team_id");
export const clearAllCustomTools = tools.clearAll("clearAllCustomTools");
export function upsertCustomTool(record: ServiceRecord): Promise<CustomTool | null> {
  return upsertOneFromService(customToolsTable.name, "upsertCustomTool", record, tools.mapping);
}
export function deleteCustomToolLocal(serverId: string): Promise<number> {
  return deleteByServerIds(customToolsTable.name, "deleteCustomToolLocal", [serverId]);
}
