// Teammates by user id, for names, faces and the viewer.
import { useMemo } from "react";
import { useStore } from "zustand";
import { createTableStore, useTableStore, type TeamUser } from "../../../lib/db";
import { currentUserStore } from "../../../lib/stores/current-user-store";
import { personOf, type People } from "../model/people";

const teamStore = createTableStore<TeamUser>("team_users", ["name", "email", "profile_photo_url"]);

export function usePeople(): People {
  const { records } = useTableStore(teamStore);
  return useMemo(
    () => new Map(records.map((r) => [r.userId, personOf({ userId: r.userId, name: r.name, email: r.email, photoUrl: r.profilePhotoUrl })])),
    [records],
  );
}

export function useViewerId(): string | null {
  return useStore(currentUserStore, (s) => s.userId);
}
