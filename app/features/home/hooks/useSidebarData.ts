import { useQuery } from "@tanstack/react-query";
import { useMemo, useSyncExternalStore } from "react";
import { useStore } from "zustand";
import { listTeamUsers } from "../../../lib/api";
import {
  createTableStore,
  fetchAndReplaceTeamUsers,
  useTableStore,
  type PhoneNumber,
  type TeamUser,
  type WhatsappSender,
} from "../../../lib/db";
import { refreshProfile } from "../../../lib/profile";
import { currentUserStore } from "../../../lib/stores/current-user-store";
import { historySyncConnection } from "../../../lib/sync";

const teamUsersStore = createTableStore<TeamUser>("team_users", ["user_id", "email", "name", "profile_photo_url"]);
const phoneNumbersStore = createTableStore<PhoneNumber>("phone_numbers", ["phone_number", "name", "emoji", "channel", "sms_status"]);
const sendersStore = createTableStore<WhatsappSender>("whatsapp_senders", ["e164", "display_name"]);

/** The sidebar's own fetches: once per page, never on window focus, never retried. */
const once = { refetchOnWindowFocus: false, retry: false, staleTime: Infinity } as const;

export function useTeamUsersFetch() {
  return useQuery({
    queryKey: ["teamUsers", "sync"],
    queryFn: () => fetchAndReplaceTeamUsers(() => listTeamUsers()),
    ...once,
  });
}

export function useProfileFetch() {
  return useQuery({ queryKey: ["user", "profile"], queryFn: () => refreshProfile(), ...once });
}

function useInitialCatchUpDone(): boolean {
  return useSyncExternalStore(
    (listener) => historySyncConnection.subscribeInitialCatchUp(listener),
    () => historySyncConnection.getInitialCatchUpDone(),
    () => false,
  );
}

export interface Member {
  userId: string;
  name: string | null;
  email: string;
  photoUrl: string | null;
  isSelf: boolean;
}

/**
 * Members count as loaded once the live reads of the members and the numbers
 * have both emitted and either member rows exist or the fetch has finished.
 * A failed fetch has finished too: members without the right to list the
 * team get a refusal, and their sidebar must not wait for ever.
 */
export function membersLoaded(teamRead: boolean, numbersRead: boolean, memberRows: number, fetchFinished: boolean): boolean {
  return teamRead && numbersRead && (memberRows > 0 || fetchFinished);
}

export function useSidebarData() {
  const teamFetch = useTeamUsersFetch();
  useProfileFetch();
  const team = useTableStore(teamUsersStore);
  const numbers = useTableStore(phoneNumbersStore);
  const senders = useTableStore(sendersStore);
  const selfId = useStore(currentUserStore, (s) => s.userId);
  const catchUpDone = useInitialCatchUpDone();

  const members = useMemo<Member[]>(
    () =>
      team.records.map((r) => ({
        userId: r.userId,
        name: r.name ?? null,
        email: r.email,
        photoUrl: r.profilePhotoUrl ?? null,
        isSelf: r.userId === selfId,
      })),
    [team.records, selfId],
  );
  const loaded = membersLoaded(team.loaded, numbers.loaded, team.records.length, teamFetch.isFetched);
  const self = members.find((m) => m.isSelf) ?? null;
  return {
    members,
    self,
    membersLoaded: loaded,
    numbers: numbers.records,
    numbersLoaded: numbers.loaded,
    senders: senders.records,
    catchUpDone,
  };
}

export type SidebarData = ReturnType<typeof useSidebarData>;
