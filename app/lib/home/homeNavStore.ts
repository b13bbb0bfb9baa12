import { createStore } from "zustand/vanilla";

export type HomeContext = "number" | "assigned" | "team" | "contacts" | "analytics" | "queue" | "whatsapp" | "ask";
export type HomeTab = "all" | "calls";
export type AssignmentView = "mine" | "unassigned";

/**
 * A phone conversation as the inbox hands it to the navigation; the inbox
 * owns its full shape, the navigation only needs it to be one value.
 */
export interface SelectedConversation {
  id: string;
  [field: string]: unknown;
}

/** A WhatsApp conversation not started yet: the sender and the contact to write to. */
export interface WhatsappDraft {
  senderId: string;
  contactWaId: string;
  [field: string]: unknown;
}

/** The assistant's screen; "landing" until a later screen is shown. */
export interface AskScreen {
  kind: string;
  [field: string]: unknown;
}

export interface HomeNavFields {
  context: HomeContext;
  tab: HomeTab;
  selectedConversation: SelectedConversation | null;
  selectedUserId: string | null;
  selectedQueueId: string | null;
  selectedWhatsappConversationId: string | null;
  whatsappDraft: WhatsappDraft | null;
  selectedAssignmentView: AssignmentView | null;
  assignedWhatsappConversationId: string | null;
  askScreen: AskScreen;
  scrollToEntrySid: string | null;
}

export interface HomeNavActions {
  openNumber(): void;
  selectConversation(conversation: SelectedConversation | null): void;
  openConversationAt(conversation: SelectedConversation, entrySid: string | null): void;
  adoptConversation(conversation: SelectedConversation): void;
  openTeam(): void;
  openContacts(): void;
  openAnalytics(): void;
  openQueue(id: string): void;
  openTeamConversation(userId: string): void;
  openWhatsapp(): void;
  openWhatsappConversation(id: string): void;
  openWhatsappDraft(draft: WhatsappDraft): void;
  closeThread(): void;
  openAssignmentView(view: AssignmentView): void;
  openAssignedWhatsapp(id: string): void;
  openAsk(): void;
  showAsk(screen: AskScreen): void;
  setTab(tab: HomeTab): void;
}

export type HomeNavState = HomeNavFields & HomeNavActions;

export const initialHomeNav: HomeNavFields = {
  context: "number",
  tab: "all",
  selectedConversation: null,
  selectedUserId: null,
  selectedQueueId: null,
  selectedWhatsappConversationId: null,
  whatsappDraft: null,
  selectedAssignmentView: null,
  assignedWhatsappConversationId: null,
  askScreen: { kind: "landing" },
  scrollToEntrySid: null,
};

/** Only these contexts keep a tab of their own; the others always show "all". */
const TABBED: ReadonlySet<HomeContext> = new Set(["number", "whatsapp"]);

export function createHomeNavStore() {
  // Each action sets exactly the fields it names; everything else keeps its value.
  return createStore<HomeNavState>()((set, get) => ({
    ...initialHomeNav,
    openNumber: () => set({ context: "number", selectedUserId: null, selectedAssignmentView: null }),
    selectConversation: (conversation) =>
      set(
        conversation === null
          ? { selectedConversation: null, scrollToEntrySid: null }
          : { selectedConversation: conversation, scrollToEntrySid: null, assignedWhatsappConversationId: null },
      ),
    openConversationAt: (conversation, entrySid) =>
      set({ context: "number", tab: "all", selectedConversation: conversation, scrollToEntrySid: entrySid }),
    adoptConversation: (conversation) => set({ selectedConversation: conversation }),
    openTeam: () => set({ context: "team", tab: "all", selectedUserId: null }),
    openContacts: () => set({ context: "contacts", selectedUserId: null }),
    openAnalytics: () => set({ context: "analytics", selectedUserId: null }),
    openQueue: (id) => set({ context: "queue", selectedUserId: null, selectedQueueId: id }),
    openTeamConversation: (userId) => set({ context: "team", tab: "all", selectedUserId: userId }),
    openWhatsapp: () => set({ context: "whatsapp", tab: "all", selectedUserId: null }),
    openWhatsappConversation: (id) =>
      set({ context: "whatsapp", tab: "all", selectedWhatsappConversationId: id, whatsappDraft: null }),
    openWhatsappDraft: (draft) =>
      set({ context: "whatsapp", tab: "all", selectedWhatsappConversationId: null, whatsappDraft: draft }),
    closeThread: () =>
      set({
        selectedConversation: null,
        selectedUserId: null,
        selectedWhatsappConversationId: null,
        whatsappDraft: null,
        assignedWhatsappConversationId: null,
      }),
    openAssignmentView: (view) =>
      set({
        context: "assigned",
        tab: "all",
        selectedUserId: null,
        selectedConversation: null,
        selectedAssignmentView: view,
        assignedWhatsappConversationId: null,
      }),
    openAssignedWhatsapp: (id) => set({ selectedConversation: null, assignedWhatsappConversationId: id }),
    openAsk: () => set({ context: "ask", selectedUserId: null }),
    showAsk: (screen) => set({ context: "ask", askScreen: screen }),
    setTab: (tab) => set({ tab: TABBED.has(get().context) ? tab : "all" }),
  }));
}

/** The home's navigation: in memory, back to the phone inbox with nothing selected on every page load. */
export const homeNavStore = createHomeNavStore();

/** Whether the current navigation shows a thread (in the list/thread split). */
export function isThreadOpen(state: HomeNavFields): boolean {
  switch (state.context) {
    case "number":
      return state.selectedConversation !== null;
    case "assigned":
      return state.selectedConversation !== null || state.assignedWhatsappConversationId !== null;
    case "team":
      return state.selectedUserId !== null;
    case "whatsapp":
      return state.selectedWhatsappConversationId !== null;
    default:
      return false;
  }
}
