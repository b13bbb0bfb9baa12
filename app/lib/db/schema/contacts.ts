import { col, table } from "./columns";

export const contactsTable = table("contacts", [
  col("server_id", "string", "indexed"),
  col("team_id", "string"),
  col("first_name", "string"),
  col("last_name", "string"),
  col("phone_e164", "string", "indexed"),
  col("company", "string", "optional"),
  col("job_title", "string", "optional"),
  col("email", "string", "optional"),
  col("website", "string", "optional"),
  col("notes", "string", "optional"),
  col("address_street", "string", "optional"),
  col("address_city", "string", "optional"),
  col("address_state", "string", "optional"),
  col("address_postal_code", "string", "optional"),
  col("address_country", "string", "optional"),
  col("created_at", "number"),
  col("updated_at", "number"),
  col("api_created_at", "string", "optional"),
  col("api_updated_at", "string", "optional"),
  col("created_by_user_id", "string"),
  col("synced_at", "number"),
  col("is_deleted", "boolean"),
]);

export const contactNotesTable = table("contact_notes", [
  col("server_id", "string", "indexed"),
  col("contact_id", "string", "indexed"),
  col("team_id", "string"),
  col("author_user_id", "string"),
  col("title", "string", "optional"),
  col("body", "string"),
  col("edited_at", "string", "optional"),
  col("created_at", "number"),
  col("updated_at", "number"),
  col("api_created_at", "string", "optional"),
  col("api_updated_at", "string", "optional"),
  col("synced_at", "number"),
]);

export const contactTables = [contactsTable, contactNotesTable] as const;
