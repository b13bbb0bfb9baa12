// The inbox: the three lists and their panes, folders and views, moving and
// assigning, the ownership controls and the unread state other screens read.
export { PhoneInboxPane, type ThreadSlot } from "./components/PhoneInboxPane";
export { WhatsappInboxPane } from "./components/WhatsappInboxPane";
export { TeamInboxPane } from "./components/TeamInboxPane";
export { ViewsSection } from "./components/ViewsSection";
export { OwnershipControls, AssigneePicker, ArchiveToggle, OwnershipMenuItems, archiveAction, type OwnedConversation } from "./components/OwnershipControls";
export { useOwnedConversation } from "./hooks/useOwnedConversation";
export { usePhoneList, useWhatsappList, useTeamList, type PhoneInboxItem, type WhatsappInboxItem, type TeamInboxItem } from "./hooks/useInboxLists";
export { useFolders, type Folder, type FolderChoice } from "./hooks/useFolders";
export { useViewCounts } from "./hooks/useViewCounts";
export { usePhoneSelectionUpkeep } from "./hooks/useSelectionUpkeep";
export { moveTargets, type MoveTarget } from "./model/moveTargets";
export { assignOne, assignMany, moveOne, moveMany } from "./api/ownership";
export { selectedFolderStore } from "./stores/selectedFolderStore";
export { listSearchStore, activeNumberStore } from "./stores/listSearchStore";
export { conversationPickStore } from "./stores/conversationPickStore";
export * from "./unread";
