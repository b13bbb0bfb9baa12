import { col, table } from "./columns";

export const conversationsTable = table("conversations", [
  col("server_id", "string", "indexed"),
  col("kind", "string", "indexed"),
  col("team_id", "string", "indexed"),
  col("folder_id", "string", "indexed"),
  col("assignee_id", "string", "optional", "indexed"),
  col("last_item_at", "string", "indexed"),
  col("last_item_kind", "string", "optional"),
  col("last_item_id", "string", "optional"),
  col("last_item", "string", "optional"),
  col("phone_number_id", "string", "optional", "indexed"),
  col("contact_e164", "string", "optional", "indexed"),
  col("title", "string", "optional"),
  col("is_group", "boolean", "optional"),
  col("direct_key", "string", "optional"),
  col("member_ids", "string", "optional"),
  col("whatsapp_sender_id", "string", "optional", "indexed"),
  col("contact_wa_id", "string", "optional", "indexed"),
  col("window_expires_at", "string", "optional"),
  col("created_at", "number"),
  col("updated_at", "number"),
  col("api_created_at", "string", "optional"),
  col("api_updated_at", "string", "optional"),
  col("synced_at", "number"),
]);

export const conversationFoldersTable = table("conversation_folders", [
  col("server_id", "string", "indexed"),
  col("team_id", "string", "indexed"),
  col("name", "string"),
  col("slug", "string", "optional"),
  col("is_system", "boolean"),
  col("position", "number"),
  col("created_at", "number"),
  col("updated_at", "number"),
  col("api_created_at", "string", "optional"),
  col("api_updated_at", "string", "optional"),
  col("synced_at", "number"),
]);

export const conversationEventsTable = table("conversation_events", [
  col("server_id", "string", "indexed"),
  col("phone_number_id", "string", "optional", "indexed"),
  col("whatsapp_sender_id", "string", "optional", "indexed"),
  col("conversation_id", "string", "optional", "indexed"),
  col("event_type", "string"),
  col("actor_user_id", "string", "optional"),
  col("subject_user_id", "string", "optional"),
  col("target_type", "string", "optional"),
  col("target_id", "string", "optional", "indexed"),
  col("data", "string", "optional"),
  col("created_at", "number"),
  col("api_created_at", "string", "optional"),
  col("synced_at", "number"),
]);

export const reactionsTable = table("reactions", [
  col("server_id", "string", "indexed"),
  col("phone_number_id", "string", "optional", "indexed"),
  col("conversation_id", "string", "optional", "indexed"),
  col("parent_type", "string"),
  col("parent_id", "string", "indexed"),
  col("user_id", "string"),
  col("emoji", "string"),
  col("created_at", "number"),
  col("api_created_at", "string", "optional"),
  col("synced_at", "number"),
]);

export const commentsTable = table("comments", [
  col("server_id", "string", "indexed"),
  col("phone_number_id", "string", "indexed"),
  col("parent_type", "string"),
  col("parent_id", "string", "indexed"),
  col("parent_comment_id", "string", "optional"),
  col("user_id", "string"),
  col("body", "string"),
  col("resolved_at", "string", "optional"),
  col("resolved_by", "string", "optional"),
  col("edited_at", "string", "optional"),
  col("mentions", "string"),
  col("created_at", "number"),
  col("api_created_at", "string", "optional"),
  col("api_updated_at", "string", "optional"),
  col("synced_at", "number"),
]);

export const conversationSeenTable = table("conversation_seen", [
  col("phone_e164", "string", "indexed"),
  col("last_seen_at", "number"),
]);

export const conversationTables = [
  conversationsTable,
  conversationFoldersTable,
  conversationEventsTable,
  reactionsTable,
  commentsTable,
  conversationSeenTable,
] as const;
