// The WhatsApp inbox beside its open thread.
import { useEffect, useMemo } from "react";
import { useStore } from "zustand";
import { homeNavStore } from "../../../lib/home";
import { useFlag } from "../../../lib/flags";
import { useFolders } from "../hooks/useFolders";
import { useWhatsappList } from "../hooks/useInboxLists";
import { useNow } from "../hooks/useLiveCalls";
import { useViewerId } from "../hooks/usePeople";
import { moveTargets } from "../model/moveTargets";
import { conversationPickStore } from "../stores/conversationPickStore";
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
  const search = useStore(listSearchStore, (s) => s.texts.all);
  const assignmentOn = useFlag("enable_conversation_assignment");
  const multiSelect = useFlag("enable_conversation_multi_select_web");
  const viewerId = useViewerId();
  const assignedViewer = assignmentOn ? viewerId : null;
  const folders = useFolders();
  const pick = useStore(conversationPickStore);
  const now = useNow(30_000);
  const filter = useMemo(
    () => ({ folderId: folders.activeFolderId, view: folders.activeView, viewerUserId: viewerId, archivedFolderId: folders.archivedFolderId }),
    [folders.activeFolderId, folders.activeView, viewerId, folders.archivedFolderId],
  );
  const list = useWhatsappList({ filter, search, selectedId });
  const visibleIds = useMemo(() => list.items.map((i) => i.id), [list.items]);
  useEffect(() => conversationPickStore.getState().setVisible(visibleIds), [visibleIds]);
  const picked = useMemo(() => new Set(pick.ids), [pick.ids]);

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
                now,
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
