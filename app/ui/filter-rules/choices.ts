// Who and which numbers the people and numbers editors offer.
import { useMemo } from "react";
import { createTableStore, useTableStore, type PhoneNumber, type TeamUser } from "../../lib/db";

export interface PersonChoice {
  id: string;
  name: string;
  photoUrl: string | null;
}

export interface NumberChoice {
  id: string;
  name: string;
  emoji: string | null;
  number: string;
}

const teamStore = createTableStore<TeamUser>("team_users", ["name", "email", "profile_photo_url"]);
const numbersStore = createTableStore<PhoneNumber>("phone_numbers", ["name", "emoji", "phone_number"]);

export function usePeopleChoices(): PersonChoice[] {
  const { records } = useTableStore(teamStore);
  return useMemo(
    () =>
      records
        .map((r) => ({ id: r.userId, name: r.name?.trim() || r.email || "Teammate", photoUrl: r.profilePhotoUrl ?? null }))
        .sort((a, b) => a.name.localeCompare(b.name)),
    [records],
  );
}

export function useNumberChoices(): NumberChoice[] {
  const { records } = useTableStore(numbersStore);
  return useMemo(() => records.map((r) => ({ id: r.serverId, name: r.name?.trim() || r.phoneNumber, emoji: r.emoji ?? null, number: r.phoneNumber })), [records]);
}
