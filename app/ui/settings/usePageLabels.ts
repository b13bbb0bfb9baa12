import { useMemo } from "react";
import { createTableStore, useTableStore, type ByoTrunk, type CallQueue, type PhoneNumber, type WhatsappSender } from "../../lib/db";
import type { SettingsPage } from "../../lib/settings";
import { displayNumber } from "../../lib/phone/phoneNumbers";
import { pageLabel, type PageLookups } from "../../lib/settings/pageLabels";
import type { Model } from "@nozbe/watermelondb";

const numbers = createTableStore<PhoneNumber>("phone_numbers", ["phone_number"]);
const senders = createTableStore<WhatsappSender>("whatsapp_senders", ["display_name", "e164"]);
const trunks = createTableStore<ByoTrunk>("byo_trunks", ["name"]);
const webhooks = createTableStore<Model & { serverId: string; name: string | null }>("webhooks", ["name"]);
const queues = createTableStore<CallQueue>("call_queues", ["name", "emoji"]);

function byServerId<T extends { serverId: string }>(rows: readonly T[]) {
  const map = new Map(rows.map((r) => [r.serverId, r]));
  return (id: string) => map.get(id) ?? null;
}

/** The breadcrumb labels of the trail's pages, from the local tables. */
export function usePageLabels(trail: readonly SettingsPage[]): string[] {
  const n = useTableStore(numbers).records;
  const s = useTableStore(senders).records;
  const t = useTableStore(trunks).records;
  const w = useTableStore(webhooks).records;
  const q = useTableStore(queues).records;
  return useMemo(() => {
    const lookups: PageLookups = {
      number: byServerId(n),
      sender: byServerId(s),
      trunk: byServerId(t),
      webhook: byServerId(w),
      role: () => null,
      queue: byServerId(q),
    };
    return trail.map((page) => pageLabel(page, lookups, displayNumber));
  }, [trail, n, s, t, w, q]);
}
