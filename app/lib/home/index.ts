// The home's shared state: navigation, side panel, sidebar stores and the inbox rules.
export * from "./homeNavStore";
export * from "./sidePanelStore";
export * from "./drawerStore";
export * from "./sidebarCollapseStore";
export * from "./sectionOrderStore";
export * from "./shownInboxesStore";
export * from "./rowCountsStore";
export * from "./activeNumberStore";
export * from "./inboxes";
export * from "./teamSlots";
export * from "./unstartedConversation";
