// The team's trunks and their numbers, read from the local database.
import { useMemo } from "react";
import { createTableStore, useTableStore, type ByoTrunk, type ByoTrunkNumber } from "../../../lib/db";
import type { RegistrationStatus, Trunk, TrunkNumber } from "../model/trunkLines";

const trunkStore = createTableStore<ByoTrunk>("byo_trunks", ["name", "auth_kind", "minted_host", "termination_host", "auth_username", "registration_status", "registration_code", "registration_detail", "use_srtp", "active", "number_count", "created_at"]);
const numberStore = createTableStore<ByoTrunkNumber>("byo_trunk_numbers", ["byo_trunk_id", "phone_number", "name"]);

const text = (v: unknown) => (typeof v === "string" && v !== "" ? v : null);

function toTrunk(r: ByoTrunk): Trunk {
  return {
    id: r.serverId,
    name: r.name ?? "",
    authKind: r.authKind === "digest" ? "digest" : "ip",
    mintedHost: text(r.mintedHost),
    terminationHost: r.terminationHost ?? "",
    authUsername: text(r.authUsername),
    registrationStatus: (text(r.registrationStatus) as RegistrationStatus | null) ?? null,
    registrationCode: typeof r.registrationCode === "number" ? r.registrationCode : null,
    registrationDetail: text(r.registrationDetail),
    useSrtp: Boolean(r.useSrtp),
    active: Boolean(r.active),
    numberCount: Number(r.numberCount ?? 0),
  };
}

/** Every trunk, oldest first. */
export function useTrunks(): { trunks: Trunk[]; loaded: boolean } {
  const { records, loaded } = useTableStore(trunkStore);
  const trunks = useMemo(
    () => [...records].sort((a, b) => Number(a.createdAt ?? 0) - Number(b.createdAt ?? 0) || a.serverId.localeCompare(b.serverId)).map(toTrunk),
    // The store hands a new list on every change of a watched column.
    [records],
  );
  return { trunks, loaded };
}

/** Every number on any trunk, by phone number. */
export function useTrunkNumbers(): { numbers: TrunkNumber[]; loaded: boolean } {
  const { records, loaded } = useTableStore(numberStore);
  const numbers = useMemo(
    () =>
      records
        .map((r) => ({ id: r.serverId, phoneNumber: r.phoneNumber ?? "", name: text(r.name), trunkId: r.byoTrunkId ?? "" }))
        .sort((a, b) => a.phoneNumber.localeCompare(b.phoneNumber)),
    [records],
  );
  return { numbers, loaded };
}
