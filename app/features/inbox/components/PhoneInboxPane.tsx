// The phone inbox: one number's conversations (every number's in an
// assignment view, with WhatsApp merged in) beside the open thread.
import { useMemo, type ReactNode } from "react";
import { useStore } from "zustand";
import { activeNumberStore, homeNavStore, type SelectedConversation } from "../../../lib/home";
import { useConversationPane, useVisibleForPicking } from "../hooks/useConversationPane";
import { mergeAssignmentView, usePhoneList, useWhatsappList, type PhoneInboxItem, type WhatsappInboxItem } from "../hooks/useInboxLists";
import { useLiveCalls } from "../hooks/useLiveCalls";
import { useAssignedWhatsappUpkeep, usePhoneSelectionUpkeep } from "../hooks/useSelectionUpkeep";
import type { ListFilter } from "../model/filter";
import { moveTargets } from "../model/moveTargets";
import { listSearchStore } from "../stores/listSearchStore";
import { ChipRow } from "./ChipRow";
import { ConversationList } from "./ConversationList";
import { ListSplit } from "./ListSplit";
import { PaneTools } from "./PaneTools";
import { PhoneRow, WhatsappRow } from "./Rows";

export type ThreadSlot = (conversationId: string | null) => ReactNode;

type AnyItem = PhoneInboxItem | WhatsappInboxItem;

export function PhoneInboxPane({ thread, whatsappThread }: { thread: ThreadSlot; whatsappThread?: ThreadSlot }) {
  const nav = useStore(homeNavStore);
  const activeNumberId = useStore(activeNumberStore, (s) => s.activeNumberId);
  const { search, assignmentOn, multiSelect, viewerId, assignedViewer, folders, pick, picked } = useConversationPane();
  const liveCalls = useLiveCalls();

  const assignmentView = nav.context === "assigned" && assignmentOn ? nav.selectedAssignmentView : null;
  const filter: ListFilter = useMemo(
    () =>
      assignmentView
        ? { folderId: null, view: assignmentView, viewerUserId: viewerId, archivedFolderId: folders.archivedFolderId }
        : { folderId: folders.activeFolderId, view: folders.activeView, viewerUserId: viewerId, archivedFolderId: folders.archivedFolderId },
    [assignmentView, viewerId, folders.archivedFolderId, folders.activeFolderId, folders.activeView],
  );
  const numberIds = assignmentView || !activeNumberId ? null : [activeNumberId];
  const selectedPhone = nav.selectedConversation;
  const phone = usePhoneList({ filter, search, selectedId: selectedPhone?.id ?? null, numberIds });
  const whatsapp = useWhatsappList({ filter: assignmentView ? filter : { ...filter, view: null, folderId: "__none__" }, search, selectedId: nav.assignedWhatsappConversationId });
  const items: AnyItem[] = useMemo(() => (assignmentView ? mergeAssignmentView(phone.items, whatsapp.items) : phone.items), [assignmentView, phone.items, whatsapp.items]);
  const loaded = phone.loaded && (!assignmentView || whatsapp.loaded);

  usePhoneSelectionUpkeep(phone.items, phone.loaded, selectedPhone);
  const whatsappIds = useMemo(() => whatsapp.items.map((i) => i.id), [whatsapp.items]);
  useAssignedWhatsappUpkeep(whatsappIds, whatsapp.loaded && assignmentView !== null, assignmentView ? nav.assignedWhatsappConversationId : null);

  useVisibleForPicking(items);

  const bulkTargets = moveTargets({ folders: folders.folders, current: null, viewerId: assignedViewer });

  const activate = (item: AnyItem, shift: boolean) => {
    if (pick.active) return pick.pick(item.id, shift);
    if (item.kind === "phone") homeNavStore.getState().selectConversation(item as unknown as SelectedConversation);
    else homeNavStore.getState().openAssignedWhatsapp(item.id);
  };

  const list = (
    <div className="flex min-h-0 flex-1 flex-col">
      <PaneTools search={search} onSearch={(t) => listSearchStore.getState().setText("all", t)} selectable={multiSelect} bulkTargets={bulkTargets} viewerId={assignedViewer} />
      <ChipRow
        folders={folders.folders}
        activeFolderId={folders.activeFolderId}
        activeView={folders.activeView}
        assignmentChips={assignmentOn}
        assignmentView={assignmentView}
        onSelectFolder={folders.onSelectFolder}
        onSelectView={(view) => {
          if (assignmentView && view !== "unread") homeNavStore.getState().openAssignmentView(view);
          else folders.onSelectView(view);
        }}
      />
      <ConversationList
        label="Conversations"
        items={items}
        loaded={loaded}
        search={search}
        filter={filter}
        anyRows={phone.total > 0 || (assignmentView !== null && whatsapp.total > 0)}
        row={(item) => {
            const context = {
              viewerId: assignedViewer,
              picking: pick.active,
              picked: picked.has(item.id),
              selected: item.kind === "phone" ? selectedPhone?.id === item.id : nav.assignedWhatsappConversationId === item.id,
              targets: moveTargets({ folders: folders.folders, current: item, viewerId: assignedViewer }),
              onActivate: (shift: boolean) => activate(item, shift),
            };
            return item.kind === "phone" ? <PhoneRow item={item} context={context} liveSince={liveCalls.get(item.phoneE164)} /> : <WhatsappRow item={item} context={context} />;
          }}
      />
    </div>
  );

  const whatsappOpen = assignmentView !== null && nav.assignedWhatsappConversationId !== null;
  const threadNode = whatsappOpen ? (whatsappThread ?? thread)(nav.assignedWhatsappConversationId) : thread(selectedPhone?.id ?? null);
  return <ListSplit list={list} thread={threadNode} threadOpen={selectedPhone !== null || whatsappOpen} emptyLabel={loaded ? "Select a conversation" : null} />;
}
