// What the team inbox's selection opens. The navigation keeps a teammate's
// user id for a direct chat and the conversation's id for a group; a
// teammate need not have a chat yet, and the list's folder may hide one.
import { Q } from "@nozbe/watermelondb";
import { map } from "rxjs";
import { useStore } from "zustand";
import { database, useObservableRecords } from "../../../lib/db";
import { currentUserStore } from "../../../lib/stores/current-user-store";
import { directKey } from "../model/entries";

type Raw = Record<string, unknown>;

export interface TeamChat {
  loaded: boolean;
  /** A group conversation's server id; null for a direct chat (it is found by its teammate). */
  conversationId: string | null;
  /** The other member of a direct chat, whether or not the chat exists yet. */
  teammateUserId: string | null;
}

const raws = (rows: readonly { _raw: unknown }[]): Raw[] => rows.map((r) => ({ ...(r._raw as Raw) }));

/** The rule, on plain rows: the team conversations named by the key and whether a teammate has that id. */
export function teamChatOf(navKey: string, viewerId: string | null, conversations: readonly Raw[], isTeammate: boolean): Omit<TeamChat, "loaded"> {
  const own = conversations.find((row) => row.server_id === navKey);
  if (own && (own.is_group === true || typeof own.direct_key !== "string" || own.direct_key === "")) return { conversationId: navKey, teammateUserId: null };
  if (own) {
    const other = String(own.direct_key).split(":").find((id) => id !== viewerId) ?? null;
    return { conversationId: other ? null : navKey, teammateUserId: other };
  }
  const direct = viewerId ? conversations.find((row) => row.direct_key === directKey(viewerId, navKey)) : undefined;
  if (direct || (isTeammate && navKey !== viewerId)) return { conversationId: null, teammateUserId: navKey };
  return { conversationId: null, teammateUserId: null };
}

export function useTeamChat(navKey: string | null): TeamChat {
  const viewerId = useStore(currentUserStore, (s) => s.userId);
  const direct = navKey && viewerId ? directKey(viewerId, navKey) : "";
  const chats = useObservableRecords<Raw>(navKey ? `team-chat:${navKey}:${direct}` : null, () =>
    database
      .get("conversations")
      .query(Q.where("kind", "team"), Q.or(Q.where("server_id", navKey ?? ""), ...(direct ? [Q.where("direct_key", direct)] : [])))
      .observe()
      .pipe(map(raws)),
  );
  const users = useObservableRecords<Raw>(navKey ? `team-user:${navKey}` : null, () =>
    database
      .get("team_users")
      .query(Q.where("user_id", navKey ?? ""))
      .observe()
      .pipe(map(raws)),
  );
  if (!navKey) return { loaded: true, conversationId: null, teammateUserId: null };
  return { loaded: chats.loaded && users.loaded, ...teamChatOf(navKey, viewerId, chats.records, users.records.length > 0) };
}
