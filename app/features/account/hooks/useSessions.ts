// The signed-in sessions from the synced table, the current one's id, and signing a device out.
import { useMemo } from "react";
import { revokeSession, runGuardedMutation, tokenStore } from "../../../lib/api";
import { createTableStore, deleteSessionsBatch, useTableStore, type Session } from "../../../lib/db";
import { sessionsTable } from "../../../lib/db/schema/teamAndUser";
import { sessionIdFromToken } from "../model/sessionToken";
import { sessionFromRow, unexpiredSessions, type SessionEntry } from "../model/sessions";

const sessionsStore = createTableStore<Session>(sessionsTable.name, sessionsTable.columns.map((c) => c.name));

/** The unexpired sessions, newest first. */
export function useSessions(now: () => number = Date.now): { sessions: SessionEntry[]; loaded: boolean } {
  const { records, loaded } = useTableStore(sessionsStore);
  const sessions = useMemo(() => unexpiredSessions(records.map(sessionFromRow), now()), [records, now]);
  return { sessions, loaded };
}

/** The session this page signed in with, from the stored token; null when the token names none. */
export function useCurrentSessionId(): string | null {
  const token = tokenStore.get();
  return useMemo(() => sessionIdFromToken(token), [token]);
}

let revoking = false;

/** Signs a device out at once; the local row goes on success. A second sign-out while one runs is refused. */
export async function revokeSessionById(id: string, send: (id: string) => PromiseLike<unknown> = (i) => revokeSession(i)) {
  if (revoking) return { success: false as const, error: "Sign out already in progress" };
  revoking = true;
  try {
    return await runGuardedMutation(() => send(id), {
      failureMessage: "Could not sign that device out",
      onSuccess: async () => {
        await deleteSessionsBatch([id]);
      },
    });
  } finally {
    revoking = false;
  }
}

export function useRevokeSession() {
  return revokeSessionById;
}
