// Team chat: direct and group conversations beside the open chat.
import { useMemo, useState, type ReactNode } from "react";
import { useStore } from "zustand";
import { homeNavStore } from "../../../lib/home";
import { SearchField } from "../../../ui/foundations/SearchField";
import { useFolders } from "../hooks/useFolders";
import { useTeamList, type TeamInboxItem } from "../hooks/useInboxLists";
import { useViewerId } from "../hooks/usePeople";
import { moveTargets } from "../model/moveTargets";
import { ChipRow } from "./ChipRow";
import { ConversationList } from "./ConversationList";
import { ListSplit } from "./ListSplit";
import { TeamRow } from "./Rows";

/** The navigation keeps a teammate for a direct chat and the conversation for a group. */
export const navKey = (item: Pick<TeamInboxItem, "otherUserId" | "id">) => item.otherUserId ?? item.id;

/**
 * The open chat by the navigation's key (a teammate's user id or a group's
 * conversation id): shown even when the list does not hold it, as for a
 * teammate without a chat yet or a chat the chosen folder hides.
 */
export type TeamThreadSlot = (navKey: string | null) => ReactNode;

export function TeamInboxPane({ thread }: { thread: TeamThreadSlot }) {
  const selectedKey = useStore(homeNavStore, (s) => s.selectedUserId);
  const [search, setSearch] = useState("");
  const viewerId = useViewerId();
  const folders = useFolders({ team: true });
  const filter = useMemo(
    () => ({ folderId: folders.activeFolderId, view: folders.activeView, viewerUserId: viewerId, archivedFolderId: folders.archivedFolderId }),
    [folders.activeFolderId, folders.activeView, viewerId, folders.archivedFolderId],
  );
  const list = useTeamList({ filter, search, selectedId: null, selectedKey });
  const selected = list.items.find((i) => navKey(i) === selectedKey) ?? null;

  const pane = (
    <div className="flex min-h-0 flex-1 flex-col">
      <div className="px-3 pt-2 pb-1">
        <SearchField value={search} onChange={setSearch} size="sm" focusOnShow={false} />
      </div>
      <ChipRow
        folders={folders.folders}
        activeFolderId={folders.activeFolderId}
        activeView={folders.activeView}
        assignmentChips={false}
        onSelectFolder={folders.onSelectFolder}
        onSelectView={folders.onSelectView}
      />
      <ConversationList
        label="Team conversations"
        items={list.items}
        loaded={list.loaded}
        search={search}
        filter={filter}
        anyRows={list.anyDirect}
        row={(item) => (
            <TeamRow
              item={item}
              context={{
                viewerId: null,
                picking: false,
                picked: false,
                selected: selected?.id === item.id,
                targets: moveTargets({ folders: folders.folders, current: { folderId: item.folderId, assigneeId: null }, viewerId: null, noViews: true }),
                onActivate: () => homeNavStore.getState().openTeamConversation(navKey(item)),
              }}
            />
          )}
      />
    </div>
  );
  return <ListSplit list={pane} thread={thread(selectedKey)} threadOpen={selectedKey !== null} emptyLabel="Select a teammate to message" />;
}
