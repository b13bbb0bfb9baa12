// The chat index: "{sender id}:{number}" to conversation id over every
// WhatsApp conversation, numbers written with "+" and digits only.

export function chatNumber(contactId: string): string {
  const kept = contactId.replace(/[^\d+]/g, "");
  return kept.startsWith("+") ? kept : `+${kept}`;
}

export const chatKey = (senderId: string, contactId: string) => `${senderId}:${chatNumber(contactId)}`;

export function buildChatIndex(rows: ReadonlyArray<{ serverId: string; senderId: string | null; contactWaId: string | null }>): Map<string, string> {
  const index = new Map<string, string>();
  for (const row of rows) {
    if (!row.senderId || !row.contactWaId) continue;
    index.set(chatKey(row.senderId, row.contactWaId), row.serverId);
  }
  return index;
}
