// The team's desk phones from the local database, with a "now" that moves
// every 5 s while any registration is still to expire, so phones turn
// offline on time without a timer running when none can.
import { useEffect, useLayoutEffect, useMemo, useState } from "react";
import { createTableStore, useTableStore, type DeskPhone } from "../../../lib/db";
import { nextExpiry, type DeskPhoneRow } from "../model/deskPhoneState";

const phoneStore = createTableStore<DeskPhone>("desk_phones", ["label", "enabled", "user_id", "phone_number_id", "registration_expires_at", "alert_when_offline", "offline_since", "created_at"]);
const text = (v: unknown) => (typeof v === "string" && v !== "" ? v : null);

export const LIVENESS_TICK_MS = 5000;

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

/** The time phones are judged at: refreshed every 5 s only while an expiry lies ahead. */
export function useLivenessNow(phones: readonly Pick<DeskPhoneRow, "registrationExpiresAt">[], clock: () => number = Date.now): number {
  const [now, setNow] = useState(clock);
  const pending = nextExpiry(phones, now) !== null;
  useEffect(() => {
    // A change of the rows is judged at once against the current time.
    setNow(clock());
  }, [phones, clock]);
  // Started in the same commit that shows the row: a tick must be due from
  // the moment an expiry ahead is on screen.
  useLayoutEffect(() => {
    if (!pending) return;
    const timer = setInterval(() => setNow(clock()), LIVENESS_TICK_MS);
    return () => clearInterval(timer);
  }, [pending, clock]);
  return now;
}
