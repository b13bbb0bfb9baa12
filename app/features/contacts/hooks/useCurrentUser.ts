import { useStore } from "zustand";
import { currentUserStore } from "../../../lib/stores/current-user-store";
import { useTableStore } from "../../../lib/db";
import { teamUsersStore } from "./contactStores";

export function useCurrentUserId(): string | null {
  return useStore(currentUserStore, (s) => s.userId);
}

export function useMembers() {
  return useTableStore(teamUsersStore).records;
}
