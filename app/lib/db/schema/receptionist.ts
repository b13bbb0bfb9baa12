import { col, table } from "./columns";

export const aiReceptionistsTable = table("ai_receptionists", [
  col("server_id", "string", "indexed"),
  col("team_id", "string"),
  col("phone_number_id", "string", "indexed"),
  col("prompt", "string"),
  col("first_message", "string"),
  col("first_message_no_answer", "string", "optional"),
  col("first_message_out_of_hours", "string", "optional"),
  col("voice_id", "string"),
  col("speaking_speed", "string", "optional"),
  col("is_custom_voice_enabled", "boolean"),
  col("created_at", "number"),
  col("updated_at", "number"),
  col("api_created_at", "string", "optional"),
  col("api_updated_at", "string", "optional"),
  col("synced_at", "number"),
]);

export const customVoicesTable = table("custom_voices", [
  col("server_id", "string", "indexed"),
  col("team_id", "string", "indexed"),
  col("name", "string"),
  col("creator_id", "string", "optional"),
  col("api_created_at", "string"),
  col("synced_at", "number"),
]);

export const aiReceptionistCatalogsTable = table("ai_receptionist_catalogs", [
  col("phone_number_id", "string", "indexed"),
  col("payload", "string"),
  col("synced_at", "number"),
]);

export const knowledgeSourcesTable = table("knowledge_sources", [
  col("server_id", "string", "indexed"),
  col("team_id", "string"),
  col("name", "string"),
  col("description", "string"),
  col("source_type", "string"),
  col("content", "string", "optional"),
  col("content_format", "string", "optional"),
  col("attached_to_receptionist", "boolean"),
  col("file", "string", "optional"),
  col("created_at", "number"),
  col("updated_at", "number"),
  col("api_created_at", "string", "optional"),
  col("api_updated_at", "string", "optional"),
  col("synced_at", "number"),
]);

export const skillsTable = table("skills", [
  col("server_id", "string", "indexed"),
  col("team_id", "string"),
  col("receptionist_id", "string", "indexed"),
  col("emoji", "string"),
  col("name", "string"),
  col("description", "string"),
  col("instructions", "string"),
  col("position", "number"),
  col("enabled", "boolean"),
  col("tools", "string"),
  col("created_at", "number"),
  col("updated_at", "number"),
  col("api_created_at", "string", "optional"),
  col("api_updated_at", "string", "optional"),
  col("synced_at", "number"),
]);

export const customToolsTable = table("custom_tools", [
  col("server_id", "string", "indexed"),
  col("team_id", "string"),
  col("receptionist_id", "string", "indexed"),
  col("name", "string"),
  col("slug", "string"),
  col("description", "string"),
  col("url", "string"),
  col("parameters", "string"),
  col("body", "string"),
  col("position", "number"),
  col("enabled", "boolean"),
  col("created_at", "number"),
  col("updated_at", "number"),
  col("api_created_at", "string", "optional"),
  col("api_updated_at", "string", "optional"),
  col("synced_at", "number"),
]);

export const receptionistTables = [
  aiReceptionistsTable,
  customVoicesTable,
  aiReceptionistCatalogsTable,
  knowledgeSourcesTable,
  skillsTable,
  customToolsTable,
] as const;
