// Keeps the phone selection in step with the list: an unstarted placeholder
// is replaced by the real conversation once it syncs; a selection that left
// the list is cleared.
import { useEffect } from "react";
import { homeNavStore, type SelectedConversation } from "../../../lib/home";

export interface UpkeepItem {
  id: string;
  phoneNumberId?: string;
  phoneE164?: string;
}

export type UpkeepAction = { kind: "keep" } | { kind: "clear" } | { kind: "adopt"; item: UpkeepItem };

export function selectionUpkeep(selected: SelectedConversation | null, items: readonly UpkeepItem[], loaded: boolean): UpkeepAction {
  if (!loaded || selected === null) return { kind: "keep" };
  if (selected.isUnstarted === true) {
    const match = items.find((i) => i.phoneNumberId === selected.phoneNumberId && i.phoneE164 === selected.phoneE164);
    return match ? { kind: "adopt", item: match } : { kind: "keep" };
  }
  return items.some((i) => i.id === selected.id) ? { kind: "keep" } : { kind: "clear" };
}

export function usePhoneSelectionUpkeep(items: readonly UpkeepItem[], loaded: boolean, selected: SelectedConversation | null): void {
  useEffect(() => {
    const action = selectionUpkeep(selected, items, loaded);
    // adoptConversation keeps any scroll target.
    if (action.kind === "adopt") homeNavStore.getState().adoptConversation({ ...action.item } as SelectedConversation);
    else if (action.kind === "clear") homeNavStore.getState().selectConversation(null);
  }, [items, loaded, selected]);
}

/** An assignment-view WhatsApp selection that left the merged list is cleared. */
export function useAssignedWhatsappUpkeep(ids: readonly string[], loaded: boolean, selectedId: string | null): void {
  useEffect(() => {
    if (loaded && selectedId !== null && !ids.includes(selectedId)) homeNavStore.setState({ assignedWhatsappConversationId: null });
  }, [ids, loaded, selectedId]);
}
