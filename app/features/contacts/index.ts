// Contacts: the page, the panels and the hooks other screens look contacts up with.
export { ContactsPage, CONTACTS_SYNC_KEY } from "./components/ContactsPage";
export { NewContactPanel } from "./components/NewContactPanel";
export { useContactList, useContactPicker, useContactNames, useContactName } from "./hooks/useContacts";
export { useOpenContact, useOpenNewContact, useOpenContactForNumber } from "./openers";
export { useContactMenu, type ContactMenuOptions } from "./hooks/useContactMenu";
export { useDeleteContact } from "./hooks/useDeleteContact";
export { contactSearchConditions } from "./searchConditions";
export type { Contact, ContactPickerEntry } from "./contactShape";
export { connectCalling, connectMessaging, type MessageLine, type ConversationEntry } from "./frame";
