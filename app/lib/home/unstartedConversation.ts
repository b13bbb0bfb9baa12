// A phone conversation the service does not have yet (it exists only after
// its first call or text): a placeholder the inbox can select and the thread
// can send from, replaced by the synced conversation once it arrives.
import { activeNumberStore } from "./activeNumberStore";
import { homeNavStore, type SelectedConversation } from "./homeNavStore";

export interface UnstartedPhoneConversation extends SelectedConversation {
  kind: "phone";
  id: string;
  title: string;
  name: string;
  phoneE164: string;
  contactNumber: string;
  phoneNumberId: string;
  preview: "";
  assigneeId: null;
  activityKind: "event";
  activityAt: number;
  timeLabel: "";
  unreadCount: 0;
  mentionCount: 0;
  isSaved: boolean;
  folderId: "";
  isUnstarted: true;
}

export function unstartedPhoneConversation(input: { id: string; name: string; number: string; phoneNumberId: string; at: number; isSaved: boolean }): UnstartedPhoneConversation {
  return {
    kind: "phone",
    id: input.id,
    title: input.name,
    name: input.name,
    phoneE164: input.number,
    contactNumber: input.number,
    phoneNumberId: input.phoneNumberId,
    preview: "",
    assigneeId: null,
    activityKind: "event",
    activityAt: input.at,
    timeLabel: "",
    unreadCount: 0,
    mentionCount: 0,
    isSaved: input.isSaved,
    folderId: "",
    isUnstarted: true,
  };
}

export interface OpenAtEntry {
  phoneNumberId?: string | null;
  contactE164: string;
  contactName: string;
  at: number;
  entryId?: string | null;
  isSaved?: boolean;
}

/**
 * Opens the phone inbox on a contact's conversation, scrolled to one of its
 * calls or texts: the given number (else the active one) becomes the active
 * number first.
 */
export function openPhoneConversationAt({ phoneNumberId, contactE164, contactName, at, entryId, isSaved = false }: OpenAtEntry): boolean {
  const active = activeNumberStore.getState();
  const numberId = phoneNumberId || active.activeNumberId;
  if (!numberId) return false;
  if (numberId !== active.activeNumberId) active.setActiveNumberId(numberId);
  const conversation = unstartedPhoneConversation({ id: `entry:${numberId}:${contactE164}`, name: contactName, number: contactE164, phoneNumberId: numberId, at, isSaved });
  homeNavStore.getState().openConversationAt(conversation, entryId ?? null);
  return true;
}

/** Starts a phone conversation from a line: the line becomes the active number and the placeholder is selected. */
export function startPhoneConversation({ lineId, number, name, isSaved, at }: { lineId: string; number: string; name: string; isSaved: boolean; at: number }): void {
  activeNumberStore.getState().setActiveNumberId(lineId);
  const nav = homeNavStore.getState();
  nav.openNumber();
  nav.openConversationAt(unstartedPhoneConversation({ id: `contact:${lineId}:${number}`, name, number, phoneNumberId: lineId, at, isSaved }), null);
}
