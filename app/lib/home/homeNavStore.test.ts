import { describe, expect, it } from "vitest";
import { createHomeNavStore, isThreadOpen, type HomeNavFields, type HomeNavState } from "./homeNavStore";

const conversation = { id: "c-new" };
const draft = { senderId: "s1", contactWaId: "wa1" };

// Every field set to a value no action would choose, so each change is visible.
const everySet: HomeNavFields = {
  context: "queue",
  tab: "calls",
  selectedConversation: { id: "c-old" },
  selectedUserId: "u-old",
  selectedQueueId: "q-old",
  selectedWhatsappConversationId: "w-old",
  whatsappDraft: { senderId: "s0", contactWaId: "wa0" },
  selectedAssignmentView: "mine",
  assignedWhatsappConversationId: "aw-old",
  askScreen: { kind: "thread" },
  scrollToEntrySid: "e-old",
};

const cases: Array<[string, (s: HomeNavState) => void, Partial<HomeNavFields>]> = [
  ["openNumber", (s) => s.openNumber(), { context: "number", selectedUserId: null, selectedAssignmentView: null }],
  ["selectConversation(c)", (s) => s.selectConversation(conversation), { selectedConversation: conversation, scrollToEntrySid: null, assignedWhatsappConversationId: null }],
  ["selectConversation(null)", (s) => s.selectConversation(null), { selectedConversation: null, scrollToEntrySid: null }],
  ["openConversationAt", (s) => s.openConversationAt(conversation, "e1"), { context: "number", tab: "all", selectedConversation: conversation, scrollToEntrySid: "e1" }],
  ["adoptConversation", (s) => s.adoptConversation(conversation), { selectedConversation: conversation }],
  ["openTeam", (s) => s.openTeam(), { context: "team", tab: "all", selectedUserId: null }],
  ["openContacts", (s) => s.openContacts(), { context: "contacts", selectedUserId: null }],
  ["openAnalytics", (s) => s.openAnalytics(), { context: "analytics", selectedUserId: null }],
  ["openQueue", (s) => s.openQueue("q1"), { context: "queue", selectedUserId: null, selectedQueueId: "q1" }],
  ["openTeamConversation", (s) => s.openTeamConversation("u1"), { context: "team", tab: "all", selectedUserId: "u1" }],
  ["openWhatsapp", (s) => s.openWhatsapp(), { context: "whatsapp", tab: "all", selectedUserId: null }],
  ["openWhatsappConversation", (s) => s.openWhatsappConversation("w1"), { context: "whatsapp", tab: "all", selectedWhatsappConversationId: "w1", whatsappDraft: null }],
  ["openWhatsappDraft", (s) => s.openWhatsappDraft(draft), { context: "whatsapp", tab: "all", selectedWhatsappConversationId: null, whatsappDraft: draft }],
  [
    "closeThread",
    (s) => s.closeThread(),
    { selectedConversation: null, selectedUserId: null, selectedWhatsappConversationId: null, whatsappDraft: null, assignedWhatsappConversationId: null },
  ],
  [
    "openAssignmentView",
    (s) => s.openAssignmentView("unassigned"),
    { context: "assigned", tab: "all", selectedUserId: null, selectedConversation: null, selectedAssignmentView: "unassigned", assignedWhatsappConversationId: null },
  ],
  ["openAssignedWhatsapp", (s) => s.openAssignedWhatsapp("aw1"), { selectedConversation: null, assignedWhatsappConversationId: "aw1" }],
  ["openAsk", (s) => s.openAsk(), { context: "ask", selectedUserId: null }],
  ["showAsk", (s) => s.showAsk({ kind: "answer" }), { context: "ask", askScreen: { kind: "answer" } }],
];

function fields(state: HomeNavState): HomeNavFields {
  const { context, tab, selectedConversation, selectedUserId, selectedQueueId, selectedWhatsappConversationId, whatsappDraft, selectedAssignmentView, assignedWhatsappConversationId, askScreen, scrollToEntrySid } = state;
  return { context, tab, selectedConversation, selectedUserId, selectedQueueId, selectedWhatsappConversationId, whatsappDraft, selectedAssignmentView, assignedWhatsappConversationId, askScreen, scrollToEntrySid };
}

describe("home navigation actions", () => {
  it.each(cases)("%s sets exactly its fields", (_name, act, expected) => {
    const store = createHomeNavStore();
    store.setState(everySet);
    act(store.getState());
    expect(fields(store.getState())).toEqual({ ...everySet, ...expected });
  });

  it("starts in the phone inbox with nothing selected", () => {
    const s = createHomeNavStore().getState();
    expect([s.context, s.tab, s.selectedConversation, s.askScreen]).toEqual(["number", "all", null, { kind: "landing" }]);
  });

  it.each([
    ["number", "calls", "calls"],
    ["whatsapp", "calls", "calls"],
    ["team", "calls", "all"],
    ["contacts", "calls", "all"],
    ["assigned", "calls", "all"],
    ["number", "all", "all"],
  ] as const)("setTab in %s to %s leaves %s", (context, tab, expected) => {
    const store = createHomeNavStore();
    store.setState({ context, tab: "calls" });
    store.getState().setTab(tab);
    expect(store.getState().tab).toBe(expected);
  });
});

describe("the thread-open rule", () => {
  const base = { ...everySet, selectedConversation: null, selectedUserId: null, selectedWhatsappConversationId: null, assignedWhatsappConversationId: null };
  it.each<[string, Partial<HomeNavFields>, boolean]>([
    ["number with a conversation", { context: "number", selectedConversation: conversation }, true],
    ["number without", { context: "number" }, false],
    ["assigned with a conversation", { context: "assigned", selectedConversation: conversation }, true],
    ["assigned with a WhatsApp conversation", { context: "assigned", assignedWhatsappConversationId: "aw" }, true],
    ["assigned without", { context: "assigned" }, false],
    ["team with a teammate", { context: "team", selectedUserId: "u" }, true],
    ["team without", { context: "team" }, false],
    ["whatsapp with a conversation", { context: "whatsapp", selectedWhatsappConversationId: "w" }, true],
    ["whatsapp with only a draft", { context: "whatsapp", whatsappDraft: draft }, false],
    ["contacts with a stale conversation", { context: "contacts", selectedConversation: conversation }, false],
  ])("%s → %s", (_name, patch, open) => {
    expect(isThreadOpen({ ...base, ...patch })).toBe(open);
  });
});
