import { Model } from "@nozbe/watermelondb";
import type { ColumnProps } from "../schema/columns";
import { smsMessagesTable, whatsappSendersTable, whatsappTemplatesTable, whatsappMessagesTable, chatMessagesTable, snippetsTable } from "../schema/messages";
import { defineColumns } from "./define";
import { listElseEmpty, objectOrListElseEmptyObject, objectOrListElseNull, decodeList } from "./jsonRules";
import type { JsonObjectOrList } from "./jsonRules";

export class SmsMessage extends Model {
  static override table = smsMessagesTable.name;
}
export interface SmsMessage extends Omit<ColumnProps<typeof smsMessagesTable.columns>, "media"> {
  media: unknown[];
}
defineColumns(SmsMessage, smsMessagesTable.columns, { media: listElseEmpty });

export class WhatsappSender extends Model {
  static override table = whatsappSendersTable.name;

  /** The sender's members; an empty list when the text is empty or not valid JSON. */
  get memberList(): unknown[] {
    return decodeList(this.users);
  }
}
export interface WhatsappSender extends ColumnProps<typeof whatsappSendersTable.columns> {}
defineColumns(WhatsappSender, whatsappSendersTable.columns);

export class WhatsappTemplate extends Model {
  static override table = whatsappTemplatesTable.name;
}
export interface WhatsappTemplate extends Omit<ColumnProps<typeof whatsappTemplatesTable.columns>, "header" | "buttons" | "gaps"> {
  header: JsonObjectOrList | null;
  buttons: unknown[];
  gaps: unknown[];
}
defineColumns(WhatsappTemplate, whatsappTemplatesTable.columns, { header: objectOrListElseNull, buttons: listElseEmpty, gaps: listElseEmpty });

export class WhatsappMessage extends Model {
  static override table = whatsappMessagesTable.name;
}
export interface WhatsappMessage extends Omit<ColumnProps<typeof whatsappMessagesTable.columns>, "media" | "content" | "template" | "error"> {
  media: JsonObjectOrList | null;
  content: JsonObjectOrList;
  template: JsonObjectOrList | null;
  error: JsonObjectOrList | null;
}
defineColumns(WhatsappMessage, whatsappMessagesTable.columns, { media: objectOrListElseNull, content: objectOrListElseEmptyObject, template: objectOrListElseNull, error: objectOrListElseNull });

export class ChatMessage extends Model {
  static override table = chatMessagesTable.name;
}
export interface ChatMessage extends ColumnProps<typeof chatMessagesTable.columns> {}
defineColumns(ChatMessage, chatMessagesTable.columns);

export class Snippet extends Model {
  static override table = snippetsTable.name;

  /** The phone-number ids the snippet is limited to (empty text counts as no ids). */
  get numberIdList(): unknown[] {
    return decodeList(this.numberIds);
  }
}
export interface Snippet extends ColumnProps<typeof snippetsTable.columns> {}
defineColumns(Snippet, snippetsTable.columns);
