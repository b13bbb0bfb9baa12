// The "New message" dialog and the ways into an unstarted conversation.
export { NewMessageDialog, type NewMessageDialogProps } from "./components/NewMessageDialog";
export { newMessageDialogStore, openNewMessage } from "./store";
export { openMessageLine, type MessageLineTarget } from "./openMessageLine";
export { openPhoneConversationAt, unstartedPhoneConversation, startPhoneConversation } from "../../lib/home";
