import { useMemo } from "react";
import { useStore } from "zustand";
import { createTableStore, useTableStore, type TeamUser } from "../db";
import { currentUserStore } from "../stores/current-user-store";
import { PRESENCE_TTL_MS, presenceStore } from "./presenceStore";
import { TYPING_TTL_MS, typingStore } from "./typingStore";

/** Whether the user was reported on line within the last 25 s. */
export function useIsOnline(userId: string | null | undefined): boolean {
  return useStore(presenceStore, (state) => {
    if (!userId) return false;
    const at = state.lastSeen[userId];
    return at !== undefined && Date.now() - at < PRESENCE_TTL_MS;
  });
}

const NO_TYPISTS: readonly string[] = Object.freeze([]);

/** Typists seen in the conversation within the last 5 s, never the signed-in user. */
export function typistsOf(typists: Readonly<Record<string, number>> | undefined, selfId: string | null, now: number): readonly string[] {
  if (!typists) return NO_TYPISTS;
  const ids = Object.entries(typists)
    .filter(([id, at]) => id !== selfId && now - at < TYPING_TTL_MS)
    .map(([id]) => id);
  return ids.length === 0 ? NO_TYPISTS : ids;
}

export function useTypists(conversationId: string | null | undefined): readonly string[] {
  const typists = useStore(typingStore, (state) => (conversationId ? state.lastSeen[conversationId] : undefined));
  const selfId = useStore(currentUserStore, (state) => state.userId);
  return useMemo(() => typistsOf(typists, selfId, Date.now()), [typists, selfId]);
}

export interface DisplayTypist {
  id: string;
  name: string;
  photoUrl: string | null;
}

export interface TeamMemberLike {
  userId: string;
  name: string | null;
  profilePhotoUrl: string | null;
}

export function typistsForDisplay(ids: readonly string[], members: readonly TeamMemberLike[]): DisplayTypist[] {
  const byId = new Map(members.map((m) => [m.userId, m]));
  return ids.map((id) => {
    const member = byId.get(id);
    return { id, name: member?.name || "A teammate", photoUrl: member?.profilePhotoUrl || null };
  });
}

const teamMembersStore = createTableStore<TeamUser>("team_users", ["user_id", "name", "profile_photo_url"]);

/** The conversation's typists with their names and photos from the team members. */
export function useDisplayTypists(conversationId: string | null | undefined): DisplayTypist[] {
  const ids = useTypists(conversationId);
  const { records } = useTableStore(teamMembersStore);
  return useMemo(
    () =>
      typistsForDisplay(
        ids,
        records.map((r) => ({
          userId: r._getRaw("user_id") as string,
          name: (r._getRaw("name") as string | null) ?? null,
          profilePhotoUrl: (r._getRaw("profile_photo_url") as string | null) ?? null,
        })),
      ),
    [ids, records],
  );
}
