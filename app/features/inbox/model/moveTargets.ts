// Where a conversation (or several) can be moved from its row menu.
import type { InboxView } from "./filter";

export interface FolderLike {
  id: string;
  label: string;
}

export type MoveTarget = { kind: "folder"; folderId: string; label: string } | { kind: "view"; view: Exclude<InboxView, "unread">; label: string };

export interface MoveTargetInput {
  folders: readonly FolderLike[];
  /** Null for a bulk move. */
  current: { folderId: string | null; assigneeId: string | null } | null;
  /** Known only while assignment is on. */
  viewerId: string | null;
  /** Team chats are never assigned. */
  noViews?: boolean;
}

export function moveTargets({ folders, current, viewerId, noViews }: MoveTargetInput): MoveTarget[] {
  const targets: MoveTarget[] = folders
    .filter((f) => current === null || f.id !== current.folderId)
    .map((f) => ({ kind: "folder", folderId: f.id, label: f.label }));
  if (noViews || viewerId === null) return targets;
  if (current === null || current.assigneeId !== viewerId) targets.push({ kind: "view", view: "mine", label: "Mine" });
  if (current === null || current.assigneeId !== null) targets.push({ kind: "view", view: "unassigned", label: "Unassigned" });
  return targets;
}
