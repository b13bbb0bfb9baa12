import type { ConversationList } from "./areas.mjs";
export const CONVERSATION_ENTITY: Record<string, string>;
export function conversationChange(record: any): { entity: string; change_type: "upsert"; entity_id: string; payload: any };
export function createConversationList(): ConversationList;
