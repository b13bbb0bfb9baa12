import { Model } from "@nozbe/watermelondb";
import type { ColumnProps } from "../schema/columns";
import { conversationsTable, conversationFoldersTable, conversationEventsTable, reactionsTable, commentsTable, conversationSeenTable } from "../schema/conversations";
import { defineColumns } from "./define";
import { asStored, listElseEmpty } from "./jsonRules";

export class Conversation extends Model {
  static override table = conversationsTable.name;
}
export interface Conversation extends Omit<ColumnProps<typeof conversationsTable.columns>, "lastItem" | "memberIds"> {
  lastItem: unknown;
  memberIds: unknown[];
}
defineColumns(Conversation, conversationsTable.columns, { last_item: asStored, member_ids: listElseEmpty });

export class ConversationFolder extends Model {
  static override table = conversationFoldersTable.name;
}
export interface ConversationFolder extends ColumnProps<typeof conversationFoldersTable.columns> {}
defineColumns(ConversationFolder, conversationFoldersTable.columns);

export class ConversationEvent extends Model {
  static override table = conversationEventsTable.name;
}
export interface ConversationEvent extends Omit<ColumnProps<typeof conversationEventsTable.columns>, "data"> {
  data: unknown;
}
defineColumns(ConversationEvent, conversationEventsTable.columns, { data: asStored });

export class Reaction extends Model {
  static override table = reactionsTable.name;
}
export interface Reaction extends ColumnProps<typeof reactionsTable.columns> {}
defineColumns(Reaction, reactionsTable.columns);

export class Comment extends Model {
  static override table = commentsTable.name;
}
export interface Comment extends Omit<ColumnProps<typeof commentsTable.columns>, "mentions"> {
  mentions: unknown[];
}
defineColumns(Comment, commentsTable.columns, { mentions: listElseEmpty });

export class ConversationSeen extends Model {
  static override table = conversationSeenTable.name;
}
export interface ConversationSeen extends ColumnProps<typeof conversationSeenTable.columns> {}
defineColumns(ConversationSeen, conversationSeenTable.columns);
