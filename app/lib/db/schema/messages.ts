import { col, table } from "./columns";

export const smsMessagesTable = table("sms_messages", [
  col("server_id", "string", "indexed"),
  col("phone_number_id", "string", "indexed"),
  col("user_id", "string", "optional"),
  col("sender", "string"),
  col("direction", "string"),
  col("from_e164", "string", "indexed"),
  col("to_e164", "string", "indexed"),
  col("body", "string"),
  col("status", "string"),
  col("media", "string", "optional"),
  col("created_at", "number"),
  col("updated_at", "number"),
  col("api_created_at", "string", "optional"),
  col("api_updated_at", "string", "optional"),
  col("synced_at", "number"),
]);

export const whatsappSendersTable = table("whatsapp_senders", [
  col("server_id", "string", "indexed"),
  col("team_id", "string", "indexed"),
  col("waba_id", "string"),
  col("meta_phone_number_id", "string"),
  col("e164", "string"),
  col("phone_number_id", "string", "optional", "indexed"),
  col("display_name", "string", "optional"),
  col("users", "string", "optional"),
  col("created_at", "number"),
  col("updated_at", "number"),
  col("api_created_at", "string", "optional"),
  col("api_updated_at", "string", "optional"),
  col("synced_at", "number"),
]);

export const whatsappTemplatesTable = table("whatsapp_templates", [
  col("server_id", "string", "indexed"),
  col("sender_id", "string", "indexed"),
  col("name", "string"),
  col("language", "string"),
  col("category", "string"),
  col("status", "string"),
  col("header", "string", "optional"),
  col("body", "string"),
  col("footer", "string", "optional"),
  col("buttons", "string", "optional"),
  col("variables", "number"),
  col("gaps", "string", "optional"),
  col("sendable", "boolean"),
  col("unsupported", "string", "optional"),
  col("synced_at", "number"),
]);

export const whatsappMessagesTable = table("whatsapp_messages", [
  col("server_id", "string", "indexed"),
  col("team_id", "string", "indexed"),
  col("sender_id", "string", "indexed"),
  col("conversation_id", "string", "optional", "indexed"),
  col("user_id", "string", "optional"),
  col("wamid", "string", "optional"),
  col("context_wamid", "string", "optional"),
  col("direction", "string"),
  col("sender", "string"),
  col("message_type", "string"),
  col("media_state", "string", "optional"),
  col("media", "string", "optional"),
  col("content", "string", "optional"),
  col("body", "string"),
  col("template", "string", "optional"),
  col("error", "string", "optional"),
  col("status", "string"),
  col("created_at", "number"),
  col("updated_at", "number"),
  col("api_created_at", "string", "optional"),
  col("api_updated_at", "string", "optional"),
  col("synced_at", "number"),
]);

export const chatMessagesTable = table("chat_messages", [
  col("server_id", "string", "indexed"),
  col("conversation_id", "string", "indexed"),
  col("sender_user_id", "string"),
  col("message_type", "string"),
  col("body", "string"),
  col("created_at", "number"),
  col("api_created_at", "string", "optional"),
  col("synced_at", "number"),
]);

export const snippetsTable = table("snippets", [
  col("server_id", "string", "indexed"),
  col("team_id", "string", "indexed"),
  col("owner_id", "string", "optional"),
  col("visibility", "string"),
  col("name", "string"),
  col("body", "string"),
  col("number_ids", "string"),
  col("created_at", "number"),
  col("updated_at", "number"),
  col("api_created_at", "string", "optional"),
  col("api_updated_at", "string", "optional"),
  col("synced_at", "number"),
]);

export const messageTables = [
  smsMessagesTable,
  whatsappSendersTable,
  whatsappTemplatesTable,
  whatsappMessagesTable,
  chatMessagesTable,
  snippetsTable,
] as const;
