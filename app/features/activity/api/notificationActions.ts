// Read, dismiss and read-all: the local rows change first, the service
// confirms, and whatever it refuses is undone row by row.
import { Q } from "@nozbe/watermelondb";
import { apiErrorMessage, markAllRead, updateNotification } from "../../../lib/api";
import { database, type Notification } from "../../../lib/db";
import { error as errorToast } from "../../../ui/foundations/toastStore";
import { nowIso, readStamps, setAllNotificationsRead, setNotificationStamps, setNotificationsRead, setNotificationsUnread } from "./notificationStamps";

export const MARK_READ_FAILED = "Couldn't mark that as read";
export const DISMISS_FAILED = "Couldn't dismiss that";
export const MARK_ALL_FAILED = "Couldn't mark everything read";

type SeenMarker = (key: string, at: number) => Promise<unknown> | unknown;
let markSeen: SeenMarker | null = null;

/** The home gives the seen-state writer, so reading a mention also marks its comment thread seen. */
export function setCommentSeenMarker(marker: SeenMarker | null): void {
  markSeen = marker;
}

/** Marks "comments:{target}" seen for the mention notifications among the ids. */
async function markMentionCommentsSeen(serverIds: readonly string[]): Promise<void> {
  if (!markSeen || serverIds.length === 0) return;
  const rows = await database.get<Notification>("notifications").query(Q.where("server_id", Q.oneOf([...serverIds])), Q.where("type", "mention")).fetch();
  for (const row of rows) {
    const target = row._getRaw("target_id") as string | null;
    if (target) await markSeen(`comments:${target}`, row._getRaw("created_at") as number);
  }
}

const succeeded = (answer: unknown) => Boolean(answer && typeof answer === "object" && (answer as { success?: unknown }).success !== false);

async function confirm(call: () => PromiseLike<unknown>): Promise<{ ok: true } | { ok: false; error: unknown }> {
  try {
    const answer = await call();
    return succeeded(answer) ? { ok: true } : { ok: false, error: answer };
  } catch (error) {
    return { ok: false, error };
  }
}

/** Marks notifications read; refusals are undone silently, one row each. */
export async function markNotificationsRead(serverIds: readonly string[]): Promise<void> {
  const changed = await setNotificationsRead(serverIds);
  await markMentionCommentsSeen(serverIds);
  const results = await Promise.all(changed.map(async (id) => ({ id, result: await confirm(() => updateNotification(id, { read: true })) })));
  const refused = results.filter((r) => !r.result.ok).map((r) => r.id);
  if (refused.length) await setNotificationsUnread(refused);
}

/** Dismisses one notification; a missing or already dismissed one needs nothing. */
export async function dismissNotification(serverId: string): Promise<{ success: boolean; error?: string }> {
  const before = await readStamps(serverId);
  if (!before || before.dismissedAt) return { success: true };
  const now = nowIso();
  await setNotificationStamps(serverId, { readAt: before.readAt ?? now, dismissedAt: now });
  await markMentionCommentsSeen([serverId]);
  const result = await confirm(() => updateNotification(serverId, { read: true, dismissed: true }));
  if (result.ok) return { success: true };
  await setNotificationStamps(serverId, before);
  const message = apiErrorMessage(result.error) ?? DISMISS_FAILED;
  errorToast(message);
  return { success: false, error: message };
}

/** Marks everything read; a refusal puts back exactly the rows this changed. */
export async function markAllNotificationsRead(): Promise<{ success: boolean; error?: string }> {
  const changed = await setAllNotificationsRead();
  await markMentionCommentsSeen(changed);
  const result = await confirm(() => markAllRead());
  if (result.ok) return { success: true };
  await setNotificationsUnread(changed);
  const message = apiErrorMessage(result.error) ?? MARK_ALL_FAILED;
  errorToast(message);
  return { success: false, error: message };
}
