import { usersHandler, type ApiEnvelope } from "../api";
import { database, deleteWhere, type UserProfile } from "../db";
import { storeTime } from "../db/access/clock";
import { applyValues } from "../db/access/write";
import { logger } from "../log";

const TABLE = "user_profile";
const log = logger.child({ module: "profile" });

/** The service's profile record, in the service's own field names. */
export interface ServiceProfile {
  full_name?: string | null;
  email?: string | null;
  profile_photo_url?: string | null;
  do_not_disturb_until?: string | null;
  fallback_number?: string | null;
  fallback_number_enabled?: boolean | null;
  is_admin?: boolean | null;
  is_owner?: boolean | null;
  is_team_creator?: boolean | null;
  permissions?: unknown;
  [field: string]: unknown;
}

function textOrNull(value: unknown): string | null {
  return typeof value === "string" ? value : null;
}

export function profileValues(record: ServiceProfile, now: number): Record<string, unknown> {
  return {
    full_name: textOrNull(record.full_name),
    email: textOrNull(record.email),
    profile_photo_url: textOrNull(record.profile_photo_url),
    do_not_disturb_until: textOrNull(record.do_not_disturb_until),
    fallback_number: textOrNull(record.fallback_number),
    fallback_number_enabled: record.fallback_number_enabled === true,
    is_admin: record.is_admin === true,
    is_owner: record.is_owner === true,
    is_team_creator: record.is_team_creator === true,
    permissions: Array.isArray(record.permissions) ? JSON.stringify(record.permissions) : null,
    synced_at: now,
  };
}

// How many change replies have been stored. A read asked for before a change's
// reply was stored may carry the profile from before that change, and the
// reply already holds the whole profile as the change left it.
let changesStored = 0;

/** Stores the reply of a profile change, after which earlier reads no longer count. */
export async function storeProfileChange(record: ServiceProfile): Promise<void> {
  changesStored += 1;
  await syncProfileFromAPIResponse(record);
}

/** Stores the service's profile record in the table's single row (updating the first, or creating it). */
export async function syncProfileFromAPIResponse(record: ServiceProfile): Promise<void> {
  await database.write(async () => {
    const collection = database.get<UserProfile>(TABLE);
    const [row] = await collection.query().fetch();
    const values = profileValues(record, storeTime());
    if (row) await row.update((r) => applyValues(r, values));
    else await collection.create((r) => applyValues(r, values));
  }, "syncProfileFromAPIResponse");
}

/** Deletes every stored profile row. */
export function clearProfile(): Promise<number> {
  return deleteWhere(TABLE, "clearProfile", []);
}

type FetchProfile = () => PromiseLike<ApiEnvelope<unknown>>;

/**
 * Fetches the profile and stores it; yields whether a profile was stored. A
 * failure leaves the row as it was, and so does a reply that arrives after a
 * change made meanwhile was stored: it would turn that change back.
 */
export async function refreshProfile(fetchProfile: FetchProfile = () => usersHandler()): Promise<boolean> {
  const asked = changesStored;
  let reply: ApiEnvelope<unknown>;
  try {
    reply = await fetchProfile();
  } catch (error) {
    log.warn({ err: error }, "profile refresh failed");
    return false;
  }
  if (!reply?.success || typeof reply.data !== "object" || reply.data === null) return false;
  if (changesStored !== asked) {
    log.info("profile read older than a change made meanwhile — kept the change");
    return false;
  }
  await syncProfileFromAPIResponse(reply.data as ServiceProfile);
  return true;
}
