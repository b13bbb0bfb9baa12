// Live reads of who can be brought into a call: teammates, contacts and the
// team's own lines.
import { useMemo } from "react";
import { createTableStore, useTableStore, type Contact, type PhoneNumber, type TeamUser } from "../../../lib/db";
import { useProfile } from "../../../lib/profile";
import { matchesQuery } from "../../../ui/pickers/memberSelection";
import { teammatesOf, type Teammate } from "./teammates";
import type { MemberName } from "./participants";

const teamUsersStore = createTableStore<TeamUser>("team_users", ["user_id", "email", "name", "profile_photo_url"]);
const contactsStore = createTableStore<Contact>("contacts", ["first_name", "last_name", "phone_e164", "is_deleted"]);
const linesStore = createTableStore<PhoneNumber>("phone_numbers", ["phone_number", "name", "emoji"]);

/** Every teammate but the signed-in user, sorted by display name; null while loading. */
export function useTeammates(): Teammate[] | null {
  const { records, loaded } = useTableStore(teamUsersStore);
  const email = useProfile()?.email ?? null;
  return useMemo(
    () =>
      loaded
        ? teammatesOf(
            records.map((r) => ({ userId: r.userId, email: r.email, name: r.name, profilePhotoUrl: r.profilePhotoUrl })),
            email,
          )
        : null,
    [records, loaded, email],
  );
}

/** Members by user id, for naming room participants. */
export function useMemberNames(): Map<string, MemberName> {
  const { records } = useTableStore(teamUsersStore);
  return useMemo(() => new Map(records.map((r) => [r.userId, { userId: r.userId, name: r.name ?? null, email: r.email }])), [records]);
}

export const matchTeammate = (query: string, t: Teammate) => matchesQuery(query, t.displayName, t.email);

export interface CallableContact {
  id: string;
  name: string;
  e164: string;
}

/** Contacts with a number, by name, matching the search by name or number. */
export function useCallableContacts(query: string): CallableContact[] {
  const { records } = useTableStore(contactsStore);
  const all = useMemo(
    () =>
      records
        .filter((r) => !r.isDeleted && r.phoneE164)
        .map((r) => ({ id: r.serverId || r.id, name: `${r.firstName ?? ""} ${r.lastName ?? ""}`.trim(), e164: r.phoneE164 }))
        .sort((a, b) => (a.name || a.e164).localeCompare(b.name || b.e164, undefined, { sensitivity: "base" })),
    [records],
  );
  return useMemo(() => {
    const digits = query.replace(/\D/g, "");
    return all.filter((c) => matchesQuery(query, c.name, c.e164) || (digits.length > 0 && c.e164.replace(/\D/g, "").includes(digits)));
  }, [all, query]);
}

export interface OwnLineOption {
  e164: string;
  name: string;
  emoji: string | null;
}

export function useOwnLines(): OwnLineOption[] {
  const { records } = useTableStore(linesStore);
  return useMemo(() => records.map((r) => ({ e164: r.phoneNumber, name: r.name || r.phoneNumber, emoji: r.emoji || null })), [records]);
}
