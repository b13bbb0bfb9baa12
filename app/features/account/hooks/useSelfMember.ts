// The signed-in user's own member row: the Account fields fall back to it before the profile arrives.
import { useMemo } from "react";
import { useStore } from "zustand";
import { createTableStore, useTableStore, type TeamUser } from "../../../lib/db";
import { currentUserStore } from "../../../lib/stores/current-user-store";

const membersStore = createTableStore<TeamUser>("team_users", ["user_id", "email", "name", "profile_photo_url"]);

export function useSelfMember(): { name: string | null; email: string | null; profilePhotoUrl: string | null } | null {
  const { records } = useTableStore(membersStore);
  const selfId = useStore(currentUserStore, (s) => s.userId);
  return useMemo(() => {
    const row = records.find((r) => r.userId === selfId);
    return row ? { name: row.name ?? null, email: row.email ?? null, profilePhotoUrl: row.profilePhotoUrl ?? null } : null;
  }, [records, selfId]);
}
