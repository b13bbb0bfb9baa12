// The team's desk phones from the local database, with a "now" that moves
// at the next registration's expiry, so phones turn offline on time without
// a timer running when none can.
import { useCallback, useMemo } from "react";
import { useChangingNow } from "../../../lib/time/useChangingNow";
import { createTableStore, useTableStore, type DeskPhone } from "../../../lib/db";
import { nextExpiry, type DeskPhoneRow } from "../model/deskPhoneState";

const phoneStore = createTableStore<DeskPhone>("desk_phones", ["label", "enabled", "user_id", "phone_number_id", "registration_expires_at", "alert_when_offline", "offline_since", "created_at"]);
const text = (v: unknown) => (typeof v === "string" && v !== "" ? v : null);

/** Every desk phone, oldest first. */
export function useDeskPhones(): { phones: DeskPhoneRow[]; loaded: boolean } {
  const { records, loaded } = useTableStore(phoneStore);
  const phones = useMemo(
    () =>
      [...records]
        .sort((a, b) => Number(a.createdAt ?? 0) - Number(b.createdAt ?? 0) || a.serverId.localeCompare(b.serverId))
        .map((r) => ({
          id: r.serverId,
          label: r.label ?? "",
          enabled: r.enabled !== false,
          userId: text(r.userId),
          phoneNumberId: text(r.phoneNumberId),
          registrationExpiresAt: text(r.registrationExpiresAt),
          alertWhenOffline: Boolean(r.alertWhenOffline),
          offlineSinceStored: text(r.offlineSince),
        })),
    [records],
  );
  return { phones, loaded };
}

/** The time phones are judged at: renewed at each expiry that lies ahead, and whenever the rows change. */
export function useLivenessNow(phones: readonly Pick<DeskPhoneRow, "registrationExpiresAt">[], clock: () => number = Date.now): number {
  const next = useCallback((now: number) => nextExpiry(phones, now), [phones]);
  return useChangingNow(clock, next);
}
