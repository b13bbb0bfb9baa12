// What the phone and WhatsApp panes both read: the list search, the
// assignment and multi-select switches, the viewer, the folders, pick mode
// and the clock the rows' times follow; and pick mode's view of the rows shown.
import { useEffect, useMemo } from "react";
import { useStore } from "zustand";
import { useFlag } from "../../../lib/flags";
import { conversationPickStore } from "../stores/conversationPickStore";
import { listSearchStore } from "../stores/listSearchStore";
import { useFolders } from "./useFolders";
import { useViewerId } from "./usePeople";

export function useConversationPane() {
  const search = useStore(listSearchStore, (s) => s.texts.all);
  const assignmentOn = useFlag("enable_conversation_assignment");
  const multiSelect = useFlag("enable_conversation_multi_select_web");
  const viewerId = useViewerId();
  const folders = useFolders();
  const pick = useStore(conversationPickStore);
  const picked = useMemo(() => new Set(pick.ids), [pick.ids]);
  return { search, assignmentOn, multiSelect, viewerId, assignedViewer: assignmentOn ? viewerId : null, folders, pick, picked };
}

/** Tells pick mode which rows the list shows, so a shift range runs over those. */
export function useVisibleForPicking(items: readonly { id: string }[]): void {
  const ids = useMemo(() => items.map((i) => i.id), [items]);
  useEffect(() => {
    conversationPickStore.getState().setVisible(ids);
  }, [ids]);
}
