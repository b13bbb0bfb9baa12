// The sidebar's "Views" counts: open phone and WhatsApp conversations assigned to the viewer, and unassigned.
import { Q } from "@nozbe/watermelondb";
import { database, useObservableCount } from "../../../lib/db";
import { useFolders } from "./useFolders";
import { useViewerId } from "./usePeople";

function count(archivedFolderId: string, assignee: string | null) {
  return database
    .get("conversations")
    .query(Q.where("kind", Q.oneOf(["phone", "whatsapp"])), Q.where("folder_id", Q.notEq(archivedFolderId)), Q.where("assignee_id", assignee))
    .observeCount(false);
}

export function useViewCounts(): { mine: number; unassigned: number } {
  const { archivedFolderId } = useFolders();
  const viewerId = useViewerId();
  // No count is taken until the archived folder is known.
  const mine = useObservableCount(archivedFolderId && viewerId ? `mine:${archivedFolderId}:${viewerId}` : null, () => count(archivedFolderId!, viewerId)).count;
  const unassigned = useObservableCount(archivedFolderId ? `unassigned:${archivedFolderId}` : null, () => count(archivedFolderId!, null)).count;
  return { mine, unassigned };
}
