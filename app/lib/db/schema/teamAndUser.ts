import { col, table } from "./columns";

export const userProfileTable = table("user_profile", [
  col("full_name", "string", "optional"),
  col("email", "string", "optional"),
  col("profile_photo_url", "string", "optional"),
  col("do_not_disturb_until", "string", "optional"),
  col("fallback_number", "string", "optional"),
  col("fallback_number_enabled", "boolean"),
  col("is_admin", "boolean"),
  col("is_owner", "boolean"),
  col("is_team_creator", "boolean"),
  col("permissions", "string", "optional"),
  col("synced_at", "number"),
]);

export const teamUsersTable = table("team_users", [
  col("server_id", "string", "indexed"),
  col("team_id", "string"),
  col("user_id", "string", "indexed"),
  col("email", "string", "indexed"),
  col("name", "string", "optional"),
  col("profile_photo_url", "string", "optional"),
  col("email_verified", "boolean"),
  col("role", "string"),
  col("extension", "string", "optional"),
  col("joined_at", "string", "optional"),
  col("created_at", "number"),
  col("updated_at", "number"),
  col("api_joined_at", "string", "optional"),
  col("synced_at", "number"),
]);

export const sessionsTable = table("sessions", [
  col("server_id", "string", "indexed"),
  col("user_id", "string", "indexed"),
  col("client_type", "string"),
  col("app_version", "string", "optional"),
  col("user_agent", "string", "optional"),
  col("ip_address", "string", "optional"),
  col("last_used_at", "string"),
  col("api_expires_at", "string"),
  col("created_at", "number"),
  col("updated_at", "number"),
  col("api_created_at", "string", "optional"),
  col("api_updated_at", "string", "optional"),
  col("synced_at", "number"),
]);

export const timezonesTable = table("timezones", [
  col("server_id", "string", "indexed"),
  col("name", "string"),
  col("timezone_identifier", "string"),
  col("utc_offset", "string"),
  col("synced_at", "number"),
]);

export const memberGroupsTable = table("member_groups", [
  col("server_id", "string", "indexed"),
  col("team_id", "string", "indexed"),
  col("name", "string"),
  col("emoji", "string", "optional"),
  col("created_by_user_id", "string"),
  col("member_user_ids", "string"),
  col("created_at", "number"),
  col("updated_at", "number"),
  col("api_created_at", "string", "optional"),
  col("api_updated_at", "string", "optional"),
  col("synced_at", "number"),
]);

export const teamFilesTable = table("team_files", [
  col("server_id", "string", "indexed"),
  col("team_id", "string"),
  col("name", "string"),
  col("mime_type", "string"),
  col("kind", "string"),
  col("url", "string"),
  col("created_at", "number"),
  col("updated_at", "number"),
  col("api_created_at", "string", "optional"),
  col("synced_at", "number"),
]);

export const balanceTable = table("balance", [
  col("team_id", "string", "optional", "indexed"),
  col("balance_usd", "string"),
  col("included_granted_usd", "string", "optional"),
  col("included_left_usd", "string", "optional"),
  col("included_resets_at", "number", "optional"),
  col("synced_at", "number"),
]);

export const verificationTable = table("verification", [
  col("team_id", "string", "optional", "indexed"),
  col("documents", "string"),
  col("synced_at", "number"),
]);

export const notificationsTable = table("notifications", [
  col("server_id", "string", "indexed"),
  col("type", "string"),
  col("category", "string"),
  col("priority", "string"),
  col("actor_kind", "string"),
  col("actor_user_id", "string", "optional"),
  col("actor_contact_e164", "string", "optional"),
  col("object_type", "string"),
  col("object_id", "string", "indexed"),
  col("target_type", "string", "optional"),
  col("target_id", "string", "optional"),
  col("phone_number_id", "string", "optional"),
  col("conversation_id", "string", "optional"),
  col("data", "string"),
  col("group_key", "string", "indexed"),
  col("read_at", "string", "optional"),
  col("dismissed_at", "string", "optional"),
  col("created_at", "number"),
  col("synced_at", "number"),
]);

export const teamAndUserTables = [
  userProfileTable,
  teamUsersTable,
  sessionsTable,
  timezonesTable,
  memberGroupsTable,
  teamFilesTable,
  balanceTable,
  verificationTable,
  notificationsTable,
] as const;
