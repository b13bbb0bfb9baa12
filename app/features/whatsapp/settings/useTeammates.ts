import { useMemo } from "react";
import { createTableStore, useTableStore, type TeamUser } from "../../../lib/db";

const teamUsers = createTableStore<TeamUser>("team_users", ["user_id", "name", "email", "profile_photo_url"]);

export function useTeammates() {
  const { records } = useTableStore(teamUsers);
  return useMemo(
    () =>
      records
        .map((m) => ({ id: m.userId, name: m.name ?? null, email: m.email ?? null, photoUrl: m.profilePhotoUrl ?? null }))
        .sort((a, b) => (a.name ?? a.email ?? "").localeCompare(b.name ?? b.email ?? "")),
    [records],
  );
}
