import { webhooksTable } from "../schema/webhooks";
import { standardMapping } from "../access/mapping";
import { tableOperations } from "../access/tableOperations";

// The service's creation time is kept; `updated_at` is the time of the last store.
const webhooks = tableOperations(webhooksTable.name, standardMapping(webhooksTable, {
  times: "createdKeepLocalUpdate",
  json: ["events", "number_ids"],
}));
export const syncWebhooksFromSync = webhooks.storeMany("syncWebhooksFromSync");
export const deleteWebhooksBatch = webhooks.deleteMany("deleteWebhooksBatch");
export const deleteWebhooksByTeam = webhooks.deleteByScope("deleteWebhooksByTeam", "team_id");
export const clearAllWebhooks = webhooks.clearAll("clearAllWebhooks");
