import { col, table } from "./columns";

export const webhooksTable = table("webhooks", [
  col("server_id", "string", "indexed"),
  col("team_id", "string", "indexed"),
  col("name", "string", "optional"),
  col("url", "string"),
  col("events", "string"),
  col("number_ids", "string", "optional"),
  col("health", "string"),
  col("last_sent_at", "string", "optional"),
  col("failing_since", "string", "optional"),
  col("failing_status", "number", "optional"),
  col("failing_error", "string", "optional"),
  col("disabled_at", "string", "optional"),
  col("disabled_reason", "string", "optional"),
  col("created_at", "number"),
  col("updated_at", "number"),
  col("api_created_at", "string"),
  col("synced_at", "number"),
]);

export const webhookTables = [webhooksTable] as const;
