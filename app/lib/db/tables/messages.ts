import {
  smsMessagesTable,
  whatsappSendersTable,
  whatsappTemplatesTable,
  whatsappMessagesTable,
  chatMessagesTable,
  snippetsTable,
} from "../schema/messages";
import type { Snippet } from "../models";
import { standardMapping } from "../access/mapping";
import { tableOperations } from "../access/tableOperations";
import { upsertOneFromService } from "../access/upsert";
import { deleteByServerIds } from "../access/deleteWhere";
import { jsonText, type ServiceRecord } from "../access/records";

const sms = tableOperations(smsMessagesTable.name, standardMapping(smsMessagesTable, { times: "date", json: ["media"] }));
export const syncSmsMessagesFromAPI = sms.storeMany("syncSmsMessagesFromAPI");
export const deleteSmsMessagesBatch = sms.deleteMany("deleteSmsMessagesBatch");
export const deleteSmsMessagesByPhoneNumber = sms.deleteByScope("deleteSmsMessagesByPhoneNumber", "phone_number_id");
export const clearAllSmsMessages = sms.clearAll("clearAllSmsMessages");

const senders = tableOperations(whatsappSendersTable.name, standardMapping(whatsappSendersTable, {
  times: "date",
  jsonEmptyListWhenMissing: ["users"],
}));
export const syncWhatsappSendersFromAPI = senders.storeMany("syncWhatsappSendersFromAPI");
export const deleteWhatsappSendersBatch = senders.deleteMany("deleteWhatsappSendersBatch");
export const clearAllWhatsappSenders = senders.clearAll("clearAllWhatsappSenders");
/** A scope delete of a sender removes the sender itself. */
export function deleteWhatsappSenderById(senderId: string | null | undefined): Promise<number> {
  return senderId ? deleteWhatsappSendersBatch([senderId]) : Promise.resolve(0);
}

const templates = tableOperations(whatsappTemplatesTable.name, standardMapping(whatsappTemplatesTable, {
  times: "none",
  json: ["header", "buttons", "gaps"],
  notWritten: ["variables"],
}));
export const syncWhatsappTemplatesFromAPI = templates.storeMany("syncWhatsappTemplatesFromAPI");
export const deleteWhatsappTemplatesBatch = templates.deleteMany("deleteWhatsappTemplatesBatch");
export const deleteWhatsappTemplatesBySender = templates.deleteByScope("deleteWhatsappTemplatesBySender", "sender_id");
export const clearAllWhatsappTemplates = templates.clearAll("clearAllWhatsappTemplates");

function present(value: unknown): boolean {
  return value !== undefined && value !== null;
}

function asObject(value: unknown): Record<string, unknown> | null {
  return typeof value === "object" && value !== null && !Array.isArray(value) ? (value as Record<string, unknown>) : null;
}

/** The media descriptor the screens read, from the service's `media`. */
export function whatsappMedia(media: unknown): Record<string, unknown> | null {
  const m = asObject(media);
  if (!m) return null;
  return { id: m.id ?? null, url: m.url ?? null, contentType: m.content_type ?? null, name: m.name ?? null };
}

/** The message's structured parts, each only when present. */
export function whatsappContent(record: Record<string, unknown>): Record<string, unknown> {
  const content: Record<string, unknown> = {};
  if (present(record.location)) content.location = record.location;
  if (Array.isArray(record.contacts) ? record.contacts.length > 0 : present(record.contacts)) content.contacts = record.contacts;
  if (present(record.choice)) content.choice = record.choice;
  if (present(record.interactive)) content.interactive = record.interactive;
  const reaction = asObject(record.reaction);
  if (reaction) content.reaction = { messageWamid: reaction.message_wamid ?? null, emoji: reaction.emoji ?? null };
  const quoted = asObject(record.quoted);
  if (quoted) content.quoted = { body: quoted.body ?? null, messageType: quoted.message_type ?? null, outbound: quoted.outbound ?? null };
  return content;
}

const whatsappMessages = tableOperations(whatsappMessagesTable.name, standardMapping(whatsappMessagesTable, {
  times: "date",
  json: ["template", "error"],
  defaults: { message_type: "text" },
  extra: (r) => ({ media: jsonText(whatsappMedia(r.media)), content: JSON.stringify(whatsappContent(r)) }),
}));
export const syncWhatsappMessagesFromAPI = whatsappMessages.storeMany("syncWhatsappMessagesFromAPI");
export const deleteWhatsappMessagesBatch = whatsappMessages.deleteMany("deleteWhatsappMessagesBatch");
export const deleteWhatsappMessagesBySender = whatsappMessages.deleteByScope("deleteWhatsappMessagesBySender", "sender_id");
export const clearAllWhatsappMessages = whatsappMessages.clearAll("clearAllWhatsappMessages");

const chat = tableOperations(chatMessagesTable.name, standardMapping(chatMessagesTable, { times: "created" }));
export const syncChatMessagesFromAPI = chat.storeMany("syncChatMessagesFromAPI");
export const deleteChatMessagesBatch = chat.deleteMany("deleteChatMessagesBatch");
export const deleteChatMessagesByConversation = chat.deleteByScope("deleteChatMessagesByConversation", "conversation_id");
export const clearAllChatMessages = chat.clearAll("clearAllChatMessages");

const snippets = tableOperations(snippetsTable.name, standardMapping(snippetsTable, {
  times: "stamp",
  jsonEmptyListWhenMissing: ["number_ids"],
}));
export const syncSnippetsFromAPI = snippets.storeMany("syncSnippetsFromAPI");
export const deleteSnippetsBatch = snippets.deleteMany("deleteSnippetsBatch");
export const deleteSnippetsByTeam = snippets.deleteByScope("deleteSnippetsByTeam", "team_id");
export const clearAllSnippets = snippets.clearAll("clearAllSnippets");
export function upsertSnippet(record: ServiceRecord): Promise<Snippet | null> {
  return upsertOneFromService(snippetsTable.name, "upsertSnippet", record, snippets.mapping);
}
export function deleteSnippetLocal(serverId: string): Promise<number> {
  return deleteByServerIds(snippetsTable.name, "deleteSnippetLocal", [serverId]);
}
