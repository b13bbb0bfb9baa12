// Moving and assigning conversations: the service's answer is stored at
// once; a refusal leaves the local rows as they were and says why.
import { apiErrorMessage, assignConversation, assignConversations, moveConversation, moveConversations } from "../../../lib/api";
import { syncConversationsFromAPI, type ServiceRecord } from "../../../lib/db";
import { isServiceRecord } from "../../../lib/db/access/records";
import { error as errorToast } from "../../../ui/foundations/toastStore";

function conversationsIn(data: unknown): ServiceRecord[] {
  if (Array.isArray(data)) return data.filter(isServiceRecord);
  if (isServiceRecord(data)) return [data];
  if (typeof data === "object" && data !== null) {
    const inner = (data as { conversations?: unknown; items?: unknown }).conversations ?? (data as { items?: unknown }).items;
    if (Array.isArray(inner)) return inner.filter(isServiceRecord);
  }
  return [];
}

async function run(call: () => Promise<{ data?: unknown }>, failure: string): Promise<boolean> {
  try {
    const answer = await call();
    await syncConversationsFromAPI(conversationsIn(answer?.data));
    return true;
  } catch (cause) {
    errorToast(apiErrorMessage(cause) ?? failure);
    return false;
  }
}

/** Moves one conversation to a folder (the archive toggle). */
export function moveOne(id: string, folderId: string): Promise<boolean> {
  return run(() => moveConversation(id, { folder_id: folderId }), "Could not move the conversation.");
}

/** Moves conversations to a folder (the "Move to" menus, for one row or many). */
export function moveMany(ids: readonly string[], folderId: string): Promise<boolean> {
  return run(() => moveConversations({ conversation_ids: [...ids], folder_id: folderId }), "Could not move the conversations.");
}

/** Assigns one conversation to a teammate, or unassigns it with null. */
export function assignOne(id: string, assigneeId: string | null): Promise<boolean> {
  return run(
    () => assignConversation(id, { assignee_id: assigneeId }),
    assigneeId === null ? "Could not unassign the conversation." : "Could not assign the conversation.",
  );
}

/** Assigns several conversations (the move menu's views). */
export function assignMany(ids: readonly string[], assigneeId: string | null): Promise<boolean> {
  return run(
    () => assignConversations({ conversation_ids: [...ids], assignee_id: assigneeId }),
    assigneeId === null ? "Could not unassign the conversations." : "Could not assign the conversations.",
  );
}
