import { useMemo } from "react";
import { useStore } from "zustand";
import { createTableStore, useTableStore, type DeskPhone, type TeamUser } from "../../../../lib/db";
import { currentUserStore } from "../../../../lib/stores/current-user-store";
import { displayNumber } from "../../../../lib/phone/phoneNumbers";
import { useContactNames } from "../../../contacts";
import type { PeopleDirectory } from "../model/people";

const teamUsers = createTableStore<TeamUser>("team_users", ["user_id", "name", "profile_photo_url"]);
const deskPhones = createTableStore<DeskPhone>("desk_phones", ["label"]);

/** The team, the desk phones and the address book as the panel names people. */
export function usePeople(): PeopleDirectory {
  const viewerId = useStore(currentUserStore, (s) => s.userId);
  const users = useTableStore(teamUsers).records;
  const phones = useTableStore(deskPhones).records;
  const contacts = useContactNames();
  return useMemo(
    () => ({
      viewerId,
      users: new Map(users.map((u) => [u._getRaw("user_id") as string, { name: (u._getRaw("name") as string | null) ?? null, photoUrl: (u._getRaw("profile_photo_url") as string | null) ?? null }])),
      deskPhones: new Map(phones.map((d) => [d._getRaw("server_id") as string, (d._getRaw("label") as string) ?? ""])),
      contacts,
      formatNumber: (e164: string) => displayNumber(e164) || null,
    }),
    [viewerId, users, phones, contacts],
  );
}
