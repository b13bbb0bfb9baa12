// The team's members from the local table, refreshed from the service once per mount.
import { useQuery } from "@tanstack/react-query";
import { useMemo } from "react";
import { listTeamUsers } from "../../../lib/api";
import { createTableStore, fetchAndReplaceTeamUsers, useTableStore, type TeamUser } from "../../../lib/db";
import { teamUsersTable } from "../../../lib/db/schema/teamAndUser";
import { memberFromRow, sortMembers, type TeamMember } from "../model/members";

const membersStore = createTableStore<TeamUser>(teamUsersTable.name, teamUsersTable.columns.map((c) => c.name));

export const teamUsersKey = ["teamUsers", "sync"] as const;
export const refetchMembers = () => fetchAndReplaceTeamUsers(() => listTeamUsers());

export function useTeamMembers(): { members: TeamMember[]; loaded: boolean } {
  useQuery({ queryKey: teamUsersKey, queryFn: refetchMembers, refetchOnWindowFocus: false, retry: false, staleTime: 0, refetchOnMount: true });
  const { records, loaded } = useTableStore(membersStore);
  const members = useMemo(() => sortMembers(records.map(memberFromRow)), [records]);
  return { members, loaded };
}
