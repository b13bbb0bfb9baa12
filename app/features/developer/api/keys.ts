// API keys: the list under ["api-keys"] (never retried) and its writes. A
// created key's token is handed to the caller once and stored nowhere: not
// in the query cache, not in a mutation, not in the local database.
import { queryOptions } from "@tanstack/react-query";
import { apiErrorMessage, createApiKey, deleteApiKey, listApiKeys, queryClient, revokeApiKey } from "../../../lib/api";
import { error as toastError, success as toastSuccess } from "../../../ui/foundations/toastStore";

export interface ApiKey {
  id: string;
  name: string;
  masked: string;
  scopes: string[];
  lastUsedAt: string | null;
  revokedAt: string | null;
}

interface ServiceKey {
  id: string;
  name?: string;
  masked?: string;
  scopes?: string[];
  last_used_at?: string | null;
  revoked_at?: string | null;
}

export const apiKeysKey = ["api-keys"] as const;

// Only the listed fields are kept: whatever else an answer holds never enters the cache.
const toKey = (k: ServiceKey): ApiKey => ({ id: k.id, name: k.name ?? "", masked: k.masked ?? "", scopes: k.scopes ?? [], lastUsedAt: k.last_used_at ?? null, revokedAt: k.revoked_at ?? null });

export const apiKeysQuery = queryOptions({
  queryKey: apiKeysKey,
  queryFn: async () => {
    const answer = await listApiKeys<{ api_keys?: ServiceKey[]; available_scopes?: string[] | null; max_keys?: number | null }>();
    const data = answer.data ?? {};
    return { keys: (data.api_keys ?? []).map(toKey), availableScopes: data.available_scopes ?? null, maxKeys: typeof data.max_keys === "number" ? data.max_keys : 0 };
  },
  retry: false,
});

const refresh = () => queryClient.invalidateQueries({ queryKey: apiKeysKey });

/** Creates a key; answers its token for the one dialog that shows it, or null after an error toast. */
export async function createKey(name: string, scopes: string[]): Promise<string | null> {
  try {
    const answer = await createApiKey<{ token?: string }>({ name: name.trim(), scopes });
    const token = answer.data?.token;
    if (!answer.success || typeof token !== "string" || token === "") throw new Error("");
    void refresh();
    return token;
  } catch (e) {
    toastError(apiErrorMessage(e) || "Could not create the key.");
    return null;
  }
}

async function keyWrite(call: () => PromiseLike<{ success?: boolean }>, done: string, failure: string): Promise<boolean> {
  try {
    const answer = await call();
    if (!answer.success) throw new Error("");
    toastSuccess(done);
    void refresh();
    return true;
  } catch (e) {
    toastError(apiErrorMessage(e) || failure);
    return false;
  }
}

export const revokeKey = (id: string) => keyWrite(() => revokeApiKey(id), "Key revoked", "Could not revoke the key.");
export const deleteKey = (id: string) => keyWrite(() => deleteApiKey(id), "Key deleted", "Could not delete the key.");

/** Keys whose name or masked form holds the query. */
export function filterKeys(keys: readonly ApiKey[], query: string): ApiKey[] {
  const q = query.trim().toLowerCase();
  return q === "" ? [...keys] : keys.filter((k) => k.name.toLowerCase().includes(q) || k.masked.toLowerCase().includes(q));
}

/** "Create key" hides once the live keys reach a limit above 0. */
export const canCreateKey = (keys: readonly ApiKey[], maxKeys: number) => !(maxKeys > 0 && keys.filter((k) => !k.revokedAt).length >= maxKeys);
