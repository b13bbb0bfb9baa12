// The WhatsApp inbox beside its open thread.
import { useMemo } from "react";
import { useStore } from "zustand";
import { homeNavStore } from "../../../lib/home";
import { useConversationPane, useVisibleForPicking } from "../hooks/useConversationPane";
import { useWhatsappList } from "../hooks/useInboxLists";
import { moveTargets } from "../model/moveTargets";
import { listSearchStore } from "../stores/listSearchStore";
import { ChipRow } from "./ChipRow";
import { ConversationList } from "./ConversationList";
import { ListSplit } from "./ListSplit";
import { PaneTools } from "./PaneTools";
import type { ThreadSlot } from "./PhoneInboxPane";
import { WhatsappRow } from "./Rows";

export function WhatsappInboxPane({ thread }: { thread: ThreadSlot }) {
  const selectedId = useStore(homeNavStore, (s) => s.selectedWhatsappConversationId);
  const draft = useStore(homeNavStore, (s) => s.whatsappDraft);
  const { search, assignmentOn, multiSelect, viewerId, assignedViewer, folders, pick, picked } = useConversationPane();
  const filter = useMemo(
    () => ({ folderId: folders.activeFolderId, view: folders.activeView, viewerUserId: viewerId, archivedFolderId: folders.archivedFolderId }),
    [folders.activeFolderId, folders.activeView, viewerId, folders.archivedFolderId],
  );
  const list = useWhatsappList({ filter, search, selectedId });
  useVisibleForPicking(list.items);

  const pane = (
    <div className="flex min-h-0 flex-1 flex-col">
      <PaneTools
        search={search}
        onSearch={(t) => listSearchStore.getState().setText("all", t)}
        selectable={multiSelect}
        bulkTargets={moveTargets({ folders: folders.folders, current: null, viewerId: assignedViewer })}
        viewerId={assignedViewer}
      />
      <ChipRow
        folders={folders.folders}
        activeFolderId={folders.activeFolderId}
        activeView={folders.activeView}
        assignmentChips={assignmentOn}
        onSelectFolder={folders.onSelectFolder}
        onSelectView={folders.onSelectView}
      />
      <ConversationList
        label="Conversations"
        items={list.items}
        loaded={list.loaded}
        search={search}
        filter={filter}
        anyRows={list.total > 0}
        row={(item) => (
            <WhatsappRow
              item={item}
              context={{
                  viewerId: assignedViewer,
                picking: pick.active,
                picked: picked.has(item.id),
                selected: selectedId === item.id,
                targets: moveTargets({ folders: folders.folders, current: item, viewerId: assignedViewer }),
                onActivate: (shift) => (pick.active ? pick.pick(item.id, shift) : homeNavStore.getState().openWhatsappConversation(item.id)),
              }}
            />
          )}
      />
    </div>
  );
  const open = selectedId !== null || draft !== null;
  return <ListSplit list={pane} thread={thread(selectedId)} threadOpen={open} emptyLabel="Select a conversation" />;
}
