import { deleteTimezonesBatch, syncTimezonesFromAPI, timezoneServerIds, type ServiceRecord } from "../db";
import { timezonesHandler } from "../api";
import { logger } from "../log";

const log = logger.child({ module: "Timezones" });

function listed(reply: unknown): ServiceRecord[] {
  const data = (reply as { data?: { timezones?: unknown } } | null)?.data;
  const list = data && Array.isArray(data.timezones) ? data.timezones : [];
  return list.filter((z): z is ServiceRecord => typeof z === "object" && z !== null && typeof (z as { id?: unknown }).id === "string" && (z as { id: string }).id !== "");
}

/**
 * Stores the service's timezones and drops the local ones it no longer
 * lists. An empty list keeps the local zones: a zone picker with nothing in
 * it would leave no way to set the hours.
 */
export async function syncTimezones(): Promise<number> {
  const zones = listed(await timezonesHandler());
  if (zones.length === 0) {
    log.warn("The timezone list came back empty; keeping the stored zones");
    return 0;
  }
  await syncTimezonesFromAPI(zones);
  const keep = new Set(zones.map((z) => z.id));
  const gone = [...(await timezoneServerIds())].filter((id) => !keep.has(id));
  if (gone.length > 0) await deleteTimezonesBatch(gone);
  return zones.length;
}

export async function syncTimezonesLogged(): Promise<number> {
  try {
    return await syncTimezones();
  } catch (error) {
    log.warn("Failed to sync timezones", { error: error instanceof Error ? error.message : String(error) });
    throw error;
  }
}
