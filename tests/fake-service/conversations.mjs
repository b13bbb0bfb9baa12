// The stand-in's one list of conversations. Every area adds the conversations
// it seeds here and looks every conversation up here, so a move, an
// assignment or a new text finds a conversation whichever area seeded it.
//
// Two areas may seed the same conversation (one person's thread, inbox row
// and composer draft): the first area's fields stay, a later area only fills
// in fields the first left out, and the record is sent once.

/** Which synced entity carries a conversation of each kind. */
export const CONVERSATION_ENTITY = { phone: "conversation", whatsapp: "whatsapp_conversation", team: "team_conversation" };

/** The history-sync change for a conversation (a copy: the record may change again before the frame goes out). */
export function conversationChange(record) {
  return { entity: CONVERSATION_ENTITY[record.kind] ?? "conversation", change_type: "upsert", entity_id: record.id, payload: structuredClone(record) };
}

export function createConversationList() {
  const rows = new Map();
  return {
    /** Adds a seeded conversation, or fills in what an earlier seed of the same id left out; returns the one record. */
    seed(record) {
      const existing = rows.get(record.id);
      if (!existing) {
        const row = { ...record };
        rows.set(row.id, row);
        return row;
      }
      for (const [key, value] of Object.entries(record)) if (existing[key] === undefined || existing[key] === null) existing[key] = value;
      return existing;
    },
    /** Adds a conversation made while the service runs (a first text to a new number). */
    add(record) {
      if (rows.has(record.id)) throw new Error(`conversation ${record.id} exists`);
      rows.set(record.id, record);
      return record;
    },
    find: (id) => rows.get(id) ?? null,
    /** The phone conversation of a line with a contact's number. */
    findPhone: (numberId, e164) => [...rows.values()].find((c) => c.kind === "phone" && c.phone_number_id === numberId && c.contact_e164 === e164) ?? null,
    /** The direct teammate conversation of two members ("usr_a:usr_b", sorted). */
    findDirect: (key) => [...rows.values()].find((c) => c.kind === "team" && !c.is_group && (c.direct_key ?? [...(c.member_ids ?? [])].sort().join(":")) === key) ?? null,
    all: () => [...rows.values()],
    clear: () => rows.clear(),
  };
}
