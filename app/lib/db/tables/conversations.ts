import { Q } from "@nozbe/watermelondb";
import {
  conversationsTable,
  conversationFoldersTable,
  conversationEventsTable,
  reactionsTable,
  commentsTable,
} from "../schema/conversations";
import { standardMapping } from "../access/mapping";
import { tableOperations } from "../access/tableOperations";

const conversations = tableOperations(conversationsTable.name, standardMapping(conversationsTable, {
  times: "date",
  json: ["last_item", "member_ids"],
}));
export const syncConversationsFromAPI = conversations.storeMany("syncConversationsFromAPI");
export const deleteConversationsBatch = conversations.deleteMany("deleteConversationsBatch");
export const deleteConversationsByPhoneNumber = conversations.deleteByScope("deleteConversationsByPhoneNumber", "phone_number_id");
export const deleteWhatsappConversationsBySender = conversations.deleteByScope(
  "deleteWhatsappConversationsBySender",
  "whatsapp_sender_id",
  [Q.where("kind", "whatsapp")],
);
export const deleteConversationByServerId = conversations.deleteByScope("deleteConversationByServerId", "server_id");
export const clearAllConversations = conversations.clearAll("clearAllConversations");

const folders = tableOperations(conversationFoldersTable.name, standardMapping(conversationFoldersTable, { times: "date" }));
export const syncConversationFoldersFromAPI = folders.storeMany("syncConversationFoldersFromAPI");
export const deleteConversationFoldersBatch = folders.deleteMany("deleteConversationFoldersBatch");
export const deleteConversationFoldersByTeam = folders.deleteByScope("deleteConversationFoldersByTeam", "team_id");
export const clearAllConversationFolders = folders.clearAll("clearAllConversationFolders");

const events = tableOperations(conversationEventsTable.name, standardMapping(conversationEventsTable, {
  times: "created",
  json: ["data"],
}));
export const syncConversationEventsFromAPI = events.storeMany("syncConversationEventsFromAPI");
export const deleteConversationEventsBatch = events.deleteMany("deleteConversationEventsBatch");
export const deleteConversationEventsByPhoneNumber = events.deleteByScope("deleteConversationEventsBy:phone_number_id", "phone_number_id");
export const deleteConversationEventsByWhatsappSender = events.deleteByScope(
  "deleteConversationEventsBy:whatsapp_sender_id",
  "whatsapp_sender_id",
);
export const deleteConversationEventsByConversation = events.deleteByScope("deleteConversationEventsBy:conversation_id", "conversation_id");
export const clearAllConversationEvents = events.clearAll("clearAllConversationEvents");

const reactions = tableOperations(reactionsTable.name, standardMapping(reactionsTable, { times: "created" }));
export const syncReactionsFromAPI = reactions.storeMany("syncReactionsFromAPI");
export const deleteReactionsBatch = reactions.deleteMany("deleteReactionsBatch");
export const deleteReactionsByPhoneNumber = reactions.deleteByScope("deleteReactionsByPhoneNumber", "phone_number_id");
export const deleteReactionsByConversation = reactions.deleteByScope("deleteReactionsByConversation", "conversation_id");
export const clearAllReactions = reactions.clearAll("clearAllReactions");

const comments = tableOperations(commentsTable.name, standardMapping(commentsTable, {
  times: "created",
  jsonEmptyListWhenMissing: ["mentions"],
}));
export const syncCommentsFromAPI = comments.storeMany("syncCommentsFromAPI");
export const deleteCommentsBatch = comments.deleteMany("deleteCommentsBatch");
export const deleteCommentsByPhoneNumber = comments.deleteByScope("deleteCommentsByPhoneNumber", "phone_number_id");
export const clearAllComments = comments.clearAll("clearAllComments");
