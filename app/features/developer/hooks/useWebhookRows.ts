// The team's webhooks from the local database, newest first, and the
// numbers a webhook can be kept to.
import { useMemo } from "react";
import { createTableStore, useTableStore, type PhoneNumber, type Webhook } from "../../../lib/db";
import type { Health, WebhookRow } from "../model/webhookLines";

const webhookStore = createTableStore<Webhook>("webhooks", ["name", "url", "events", "number_ids", "health", "last_sent_at", "failing_since", "failing_status", "failing_error", "disabled_at", "created_at"]);
const numberStore = createTableStore<PhoneNumber>("phone_numbers", ["phone_number", "name"]);
const text = (v: unknown) => (typeof v === "string" && v !== "" ? v : null);

function toRow(r: Webhook): WebhookRow {
  return {
    id: r.serverId,
    name: text(r.name),
    url: r.url ?? "",
    events: Array.isArray(r.events) ? r.events : [],
    numberIds: Array.isArray(r.numberIds) ? r.numberIds : null,
    health: ((text(r.health) as Health | null) ?? "new") as Health,
    lastSentAt: text(r.lastSentAt),
    failingSince: text(r.failingSince),
    failingStatus: typeof r.failingStatus === "number" ? r.failingStatus : null,
    failingError: text(r.failingError),
    disabledAt: text(r.disabledAt),
    createdAt: Number(r.createdAt ?? 0),
  };
}

export function useWebhooks(): { webhooks: WebhookRow[]; loaded: boolean } {
  const { records, loaded } = useTableStore(webhookStore);
  const webhooks = useMemo(() => records.map(toRow).sort((a, b) => b.createdAt - a.createdAt || a.id.localeCompare(b.id)), [records]);
  return { webhooks, loaded };
}

export interface WorkspaceNumber {
  id: string;
  e164: string;
  name: string | null;
}

export function useWorkspaceNumbers(): WorkspaceNumber[] {
  const { records } = useTableStore(numberStore);
  return useMemo(() => records.map((r) => ({ id: r.serverId, e164: r.phoneNumber ?? "", name: r.name || null })), [records]);
}
