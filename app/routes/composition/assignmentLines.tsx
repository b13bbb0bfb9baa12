// The assignment lines of a phone thread: the sentence with the actor's face,
// each named teammate opening a chat with them, and "Archive" after the
// newest line when it left the conversation with nobody.
import type { ReactNode } from "react";
import { useStore } from "zustand";
import { homeNavStore } from "../../lib/home";
import { currentUserStore } from "../../lib/stores/current-user-store";
import { AssignmentEventRow, useNumberRoster } from "../../features/comments";
import { moveOne, useFolders, useOwnedConversation } from "../../features/inbox";
import type { ActivityEntry } from "../../features/threads";

export type ActivityRenderer = (entry: ActivityEntry, place: { newest: boolean }) => ReactNode;

export function useAssignmentLines(conversationId: string, phoneNumberId: string | null): ActivityRenderer {
  const viewerId = useStore(currentUserStore, (s) => s.userId);
  const owned = useOwnedConversation(conversationId);
  const roster = useNumberRoster(owned?.phoneNumberId ?? phoneNumberId);
  const { archivedFolderId } = useFolders();
  return (entry, { newest }) => (
    <div className="flex justify-center px-4 py-1">
      <AssignmentEventRow
        event={{ eventType: entry.eventType, actorUserId: entry.actorUserId, subjectUserId: entry.subjectUserId }}
        viewerId={viewerId}
        roster={roster}
        onOpenChat={(userId) => homeNavStore.getState().openTeamConversation(userId)}
        archive={
          newest && owned?.id
            ? {
                conversationAssigneeId: owned.assigneeId,
                inArchivedFolder: owned.folderId !== null && owned.folderId === archivedFolderId,
                archivedFolderExists: archivedFolderId !== null,
                onArchive: () => void moveOne(owned.id!, archivedFolderId!),
              }
            : undefined
        }
      />
    </div>
  );
}
