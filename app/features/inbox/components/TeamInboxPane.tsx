// Team chat: direct and group conversations beside the open chat.
import { useMemo, useState, type ReactNode } from "react";
import { useStore } from "zustand";
import { homeNavStore } from "../../../lib/home";
import { Icon } from "../../../ui/icons/Icon";
import { useFolders } from "../hooks/useFolders";
import { useTeamList, type TeamInboxItem } from "../hooks/useInboxLists";
import { useNow } from "../hooks/useLiveCalls";
import { useViewerId } from "../hooks/usePeople";
import { moveTargets } from "../model/moveTargets";
import { ChipRow } from "./ChipRow";
import { EmptyList, emptyKind } from "./EmptyStates";
import { ListSplit } from "./ListSplit";
import { TeamRow } from "./Rows";
import { VirtualRows } from "./VirtualRows";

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
  const now = useNow(30_000);
  const filter = useMemo(
    () => ({ folderId: folders.activeFolderId, view: folders.activeView, viewerUserId: viewerId, archivedFolderId: folders.archivedFolderId }),
    [folders.activeFolderId, folders.activeView, viewerId, folders.archivedFolderId],
  );
  const list = useTeamList({ filter, search, selectedId: null, selectedKey });
  const selected = list.items.find((i) => navKey(i) === selectedKey) ?? null;
  const archived = filter.view === null && filter.folderId !== null && filter.folderId === folders.archivedFolderId;

  const pane = (
    <div className="flex min-h-0 flex-1 flex-col">
      <div className="px-3 pt-2 pb-1">
        <label className="flex h-8 items-center gap-2 rounded-md bg-sunken px-2.5 text-fg-muted focus-within:ring-2 focus-within:ring-accent/25">
          <Icon name="search" size={14} />
          <input
            type="text"
            value={search}
            onChange={(e) => setSearch(e.target.value)}
            placeholder="Search"
            aria-label="Search"
            className="h-full min-w-0 flex-1 bg-transparent text-[13px] text-fg outline-none placeholder:text-fg-subtle"
          />
        </label>
      </div>
      <ChipRow
        folders={folders.folders}
        activeFolderId={folders.activeFolderId}
        activeView={folders.activeView}
        assignmentChips={false}
        onSelectFolder={folders.onSelectFolder}
        onSelectView={folders.onSelectView}
      />
      {list.items.length > 0 ? (
        <VirtualRows
          label="Team conversations"
          items={list.items}
          row={(item) => (
            <TeamRow
              item={item}
              context={{
                now,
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
      ) : (
        list.loaded && <EmptyList empty={emptyKind({ query: search, searching: search.trim() !== "", archived, anyRows: list.anyDirect })} />
      )}
    </div>
  );
  return <ListSplit list={pane} thread={thread(selectedKey)} threadOpen={selectedKey !== null} emptyLabel="Select a teammate to message" />;
}
