// The synced entities in their apply order: the table each fills, the scopes
// its bulk deletes may name, the bucket its row hashes are kept in and the
// store operations its changes go through.
import * as db from "../db";
import type { ServiceRecord } from "../db";
import { applyRuntimeConfigVersion, readFlagValues, runtimeConfigStore } from "../flags";
import { clearProfile, syncProfileFromAPIResponse } from "../profile/syncProfile";
import { callLogFromRecord } from "./callLogRecord";
import {
  clearAllNotifications,
  deleteNotificationsBatch,
  syncNotificationsFromSync,
} from "./notificationOperations";

type Payload = Record<string, unknown>;

/** One upsert as a frame carries it. */
export interface SyncUpsert {
  entityId: string | null;
  payload: Payload;
}

export interface ApplyContext {
  /** The signed-in user's id, when known. */
  userId: string | null;
}

export interface SyncScope {
  prefix: string;
  /** Deletes the rows of that scope id. */
  wipe(id: string): Promise<unknown>;
}

export interface SyncEntity {
  name: string;
  /** The local table, or null for entities that fill a store instead. */
  table: string | null;
  scopes: readonly SyncScope[];
  /** The bucket a row's hash is kept in; null keeps no hash. */
  scopeToken(change: SyncUpsert, context: ApplyContext): string | null;
  /**
   * Stores every upsert of a frame in one call (single-row entities use the
   * last). A store that writes in several steps stops when `isCurrent` says
   * the sync run is over.
   */
  store(upserts: readonly SyncUpsert[], isCurrent?: () => boolean): Promise<unknown>;
  deleteMany?: (serverIds: readonly string[]) => Promise<unknown>;
  clear?: () => Promise<unknown>;
}

const nonEmpty = (value: unknown): value is string => typeof value === "string" && value !== "";

// A token is only built from an id that is there: "team:undefined" would
// gather unrelated rows into one bucket that never matches the service's.
const byPayload =
  (prefix: string, field: string) =>
  ({ payload }: SyncUpsert): string | null =>
    nonEmpty(payload[field]) ? `${prefix}:${payload[field]}` : null;
const byEntityId =
  (prefix: string) =>
  ({ entityId }: SyncUpsert): string | null =>
    nonEmpty(entityId) ? `${prefix}:${entityId}` : null;
const noToken = (): null => null;
const globalToken = (): string => "global";

/** The service record of an upsert, its id taken from `entity_id` when the payload has none. */
export function recordOf({ entityId, payload }: SyncUpsert): ServiceRecord {
  const id = nonEmpty(payload.id) ? payload.id : (entityId ?? "");
  return { ...payload, id };
}

const records = (upserts: readonly SyncUpsert[]) => upserts.map(recordOf);
const last = <T>(items: readonly T[]): T | undefined => items[items.length - 1];

function scope(prefix: string, wipe: (id: string) => Promise<unknown>): SyncScope {
  return { prefix, wipe };
}

const team = (wipe: (id: string) => Promise<unknown>) => scope("team", wipe);
const phone = (wipe: (id: string) => Promise<unknown>) => scope("phone_number", wipe);

interface TableEntityOptions {
  name: string;
  table: string;
  scopes: readonly SyncScope[];
  scopeToken: SyncEntity["scopeToken"];
  storeMany: (records: readonly ServiceRecord[]) => Promise<unknown>;
  deleteMany: (serverIds: readonly string[]) => Promise<unknown>;
  clear: () => Promise<unknown>;
}

function tableEntity(options: TableEntityOptions): SyncEntity {
  const { storeMany, ...rest } = options;
  return { ...rest, store: (upserts) => storeMany(records(upserts)) };
}

/** A team-scoped table: bulk deletes by team, hashes under the payload's team. */
function teamEntity(
  name: string,
  table: string,
  storeMany: TableEntityOptions["storeMany"],
  deleteMany: TableEntityOptions["deleteMany"],
  deleteByTeam: (teamId: string) => Promise<unknown>,
  clear: TableEntityOptions["clear"],
): SyncEntity {
  return tableEntity({ name, table, scopes: [team(deleteByTeam)], scopeToken: byPayload("team", "team_id"), storeMany, deleteMany, clear });
}

function phoneEntity(
  name: string,
  table: string,
  storeMany: TableEntityOptions["storeMany"],
  deleteMany: TableEntityOptions["deleteMany"],
  deleteByPhone: (phoneNumberId: string) => Promise<unknown>,
  clear: TableEntityOptions["clear"],
): SyncEntity {
  return tableEntity({
    name,
    table,
    scopes: [phone(deleteByPhone)],
    scopeToken: byPayload("phone_number", "phone_number_id"),
    storeMany,
    deleteMany,
    clear,
  });
}

function conversationEntity(name: string, scopes: readonly SyncScope[], scopeToken: SyncEntity["scopeToken"]): SyncEntity {
  return tableEntity({
    name,
    table: "conversations",
    scopes,
    scopeToken,
    storeMany: db.syncConversationsFromAPI,
    deleteMany: db.deleteConversationsBatch,
    clear: db.clearAllConversations,
  });
}

export function buildSyncEntities(): SyncEntity[] {
  return [
    tableEntity({
      name: "call_log",
      table: "call_history",
      scopes: [phone(db.deleteCallLogsByPhoneNumber), scope("user", () => db.deleteInternalCallLogs())],
      scopeToken: (change, { userId }) => {
        const byNumber = byPayload("phone_number", "phone_number_id")(change);
        if (byNumber) return byNumber;
        return nonEmpty(userId) ? `user:${userId}` : null;
      },
      storeMany: (calls) => {
        const now = new Date();
        return db.syncCallLogsFromAPI(calls.map((call) => callLogFromRecord(call, now)));
      },
      deleteMany: db.deleteCallLogsBatch,
      clear: db.clearAllCallLogs,
    }),
    phoneEntity("call_note", "call_notes", db.syncCallNotesFromAPI, db.deleteCallNotesBatch, db.deleteCallNotesByPhoneNumber, db.clearAllCallNotes),
    teamEntity("call_queue", "call_queues", db.syncCallQueuesFromSync, db.deleteCallQueuesBatch, db.deleteCallQueuesByTeam, db.clearAllCallQueues),
    teamEntity("contact", "contacts", db.syncContactsFromAPI, db.deleteContactsBatch, db.deleteContactsByTeam, db.clearAllContacts),
    teamEntity("contact_note", "contact_notes", db.syncContactNotesFromAPI, db.deleteContactNotesBatch, db.deleteContactNotesByTeam, db.clearAllContactNotes),
    tableEntity({
      name: "phone_number",
      table: "phone_numbers",
      scopes: [phone((id) => db.deletePhoneNumbersBatch([id]))],
      scopeToken: byEntityId("phone_number"),
      storeMany: db.syncPhoneNumberDetailsFromAPI,
      deleteMany: db.deletePhoneNumbersBatch,
      clear: db.clearAllPhoneNumbers,
    }),
    {
      name: "balance",
      table: "balance",
      scopes: [team(() => db.clearAllBalances())],
      scopeToken: byEntityId("team"),
      store: async (upserts) => {
        const latest = last(upserts);
        if (latest) await db.upsertBalance([db.balanceFromPayload(latest.payload, latest.entityId)]);
      },
      clear: db.clearAllBalances,
    },
    {
      name: "verification",
      table: "verification",
      scopes: [team(() => db.clearAllVerification())],
      scopeToken: byEntityId("team"),
      store: async (upserts) => {
        const latest = last(upserts);
        if (latest) await db.upsertVerification([{ team_id: latest.entityId, documents: latest.payload.documents }]);
      },
      clear: db.clearAllVerification,
    },
    {
      name: "phone_number_business_hours",
      table: "phone_number_business_hours",
      scopes: [phone(db.clearPhoneNumberBusinessHours)],
      scopeToken: byEntityId("phone_number"),
      store: async (upserts, isCurrent = () => true) => {
        for (const upsert of upserts) {
          if (!isCurrent()) return;
          const record = recordOf(upsert);
          await db.syncPhoneNumberBusinessHoursFromAPI({ ...record, phone_number_id: record.phone_number_id ?? upsert.entityId });
        }
      },
      clear: db.clearAllPhoneNumberBusinessHours,
    },
    teamEntity("team_file", "team_files", db.syncTeamFilesFromAPI, db.deleteTeamFilesBatch, db.deleteTeamFilesByTeam, db.clearAllTeamFiles),
    teamEntity("snippet", "snippets", db.syncSnippetsFromAPI, db.deleteSnippetsBatch, db.deleteSnippetsByTeam, db.clearAllSnippets),
    teamEntity("sound", "sounds", db.syncSoundsFromAPI, db.deleteSoundsBatch, db.deleteSoundsByTeam, db.clearAllSounds),
    teamEntity("sender_id", "sender_ids", db.syncSenderIdsFromAPI, db.deleteSenderIdsBatch, db.deleteSenderIdsByTeam, db.clearAllSenderIds),
    teamEntity("custom_voice", "custom_voices", db.syncCustomVoicesFromAPI, db.deleteCustomVoicesBatch, db.deleteCustomVoicesByTeam, db.clearAllCustomVoices),
    teamEntity("voicemail_config", "voicemail_configs", db.syncVoicemailConfigsFromAPI, db.deleteVoicemailConfigsBatch, db.deleteVoicemailConfigsByTeam, db.clearAllVoicemailConfigs),
    teamEntity(
      "calendar_connection",
      "calendar_connections",
      db.syncCalendarConnectionsFromAPI,
      db.deleteCalendarConnectionsBatch,
      db.deleteCalendarConnectionsByTeam,
      db.clearAllCalendarConnections,
    ),
    teamEntity("knowledge_source", "knowledge_sources", db.syncKnowledgeSourcesFromAPI, db.deleteKnowledgeSourcesBatch, db.deleteKnowledgeSourcesByTeam, db.clearAllKnowledgeSources),
    teamEntity("skill", "skills", db.syncSkillsFromAPI, db.deleteSkillsBatch, db.deleteSkillsByTeam, db.clearAllSkills),
    teamEntity("custom_tool", "custom_tools", db.syncCustomToolsFromAPI, db.deleteCustomToolsBatch, db.deleteCustomToolsByTeam, db.clearAllCustomTools),
    phoneEntity("ai_receptionist", "ai_receptionists", db.syncAiReceptionistsFromAPI, db.deleteAiReceptionistsBatch, db.deleteAiReceptionistsByPhoneNumber, db.clearAllAiReceptionists),
    phoneEntity("sms_message", "sms_messages", db.syncSmsMessagesFromAPI, db.deleteSmsMessagesBatch, db.deleteSmsMessagesByPhoneNumber, db.clearAllSmsMessages),
    phoneEntity("reaction", "reactions", db.syncReactionsFromAPI, db.deleteReactionsBatch, db.deleteReactionsByPhoneNumber, db.clearAllReactions),
    phoneEntity("comment", "comments", db.syncCommentsFromAPI, db.deleteCommentsBatch, db.deleteCommentsByPhoneNumber, db.clearAllComments),
    tableEntity({
      name: "notification",
      table: "notifications",
      // The table holds only the signed-in user's notifications, so a wipe of
      // the user's scope empties it.
      scopes: [scope("user", () => clearAllNotifications())],
      scopeToken: byPayload("user", "user_id"),
      storeMany: syncNotificationsFromSync,
      deleteMany: deleteNotificationsBatch,
      clear: clearAllNotifications,
    }),
    conversationEntity("conversation", [phone(db.deleteConversationsByPhoneNumber)], byPayload("phone_number", "phone_number_id")),
    conversationEntity("team_conversation", [scope("team_conversation", db.deleteConversationByServerId)], byEntityId("team_conversation")),
    conversationEntity(
      "whatsapp_conversation",
      [scope("whatsapp_sender", db.deleteWhatsappConversationsBySender)],
      byPayload("whatsapp_sender", "whatsapp_sender_id"),
    ),
    tableEntity({
      name: "whatsapp_message",
      table: "whatsapp_messages",
      scopes: [scope("whatsapp_sender", db.deleteWhatsappMessagesBySender)],
      scopeToken: byPayload("whatsapp_sender", "sender_id"),
      storeMany: db.syncWhatsappMessagesFromAPI,
      deleteMany: db.deleteWhatsappMessagesBatch,
      clear: db.clearAllWhatsappMessages,
    }),
    tableEntity({
      name: "whatsapp_sender",
      table: "whatsapp_senders",
      scopes: [scope("whatsapp_sender", db.deleteWhatsappSenderById)],
      scopeToken: byEntityId("whatsapp_sender"),
      storeMany: db.syncWhatsappSendersFromAPI,
      deleteMany: db.deleteWhatsappSendersBatch,
      clear: db.clearAllWhatsappSenders,
    }),
    tableEntity({
      name: "whatsapp_template",
      table: "whatsapp_templates",
      scopes: [scope("whatsapp_sender", db.deleteWhatsappTemplatesBySender)],
      scopeToken: byPayload("whatsapp_sender", "sender_id"),
      storeMany: db.syncWhatsappTemplatesFromAPI,
      deleteMany: db.deleteWhatsappTemplatesBatch,
      clear: db.clearAllWhatsappTemplates,
    }),
    tableEntity({
      name: "chat_message",
      table: "chat_messages",
      scopes: [scope("team_conversation", db.deleteChatMessagesByConversation)],
      scopeToken: byPayload("team_conversation", "conversation_id"),
      storeMany: db.syncChatMessagesFromAPI,
      deleteMany: db.deleteChatMessagesBatch,
      clear: db.clearAllChatMessages,
    }),
    tableEntity({
      name: "chat_reaction",
      table: "reactions",
      scopes: [scope("team_conversation", db.deleteReactionsByConversation)],
      scopeToken: byPayload("team_conversation", "conversation_id"),
      storeMany: db.syncReactionsFromAPI,
      deleteMany: db.deleteReactionsBatch,
      clear: db.clearAllReactions,
    }),
    tableEntity({
      name: "conversation_event",
      table: "conversation_events",
      scopes: [
        phone(db.deleteConversationEventsByPhoneNumber),
        scope("whatsapp_sender", db.deleteConversationEventsByWhatsappSender),
        scope("team_conversation", db.deleteConversationEventsByConversation),
      ],
      scopeToken: (change) =>
        byPayload("phone_number", "phone_number_id")(change) ??
        byPayload("whatsapp_sender", "whatsapp_sender_id")(change) ??
        byPayload("team_conversation", "conversation_id")(change),
      storeMany: db.syncConversationEventsFromAPI,
      deleteMany: db.deleteConversationEventsBatch,
      clear: db.clearAllConversationEvents,
    }),
    teamEntity(
      "conversation_folder",
      "conversation_folders",
      db.syncConversationFoldersFromAPI,
      db.deleteConversationFoldersBatch,
      db.deleteConversationFoldersByTeam,
      db.clearAllConversationFolders,
    ),
    tableEntity({
      name: "session",
      table: "sessions",
      scopes: [scope("user", db.deleteSessionsByUser)],
      scopeToken: byPayload("user", "user_id"),
      storeMany: db.syncSessionsFromAPI,
      deleteMany: db.deleteSessionsBatch,
      clear: db.clearAllSessions,
    }),
    {
      name: "profile",
      table: "user_profile",
      scopes: [scope("user", () => clearProfile())],
      scopeToken: byEntityId("user"),
      store: async (upserts) => {
        const latest = last(upserts);
        if (latest) await syncProfileFromAPIResponse(latest.payload);
      },
      clear: clearProfile,
    },
    teamEntity("member_group", "member_groups", db.syncMemberGroupsFromAPI, db.deleteMemberGroupsBatch, db.deleteMemberGroupsByTeam, db.clearAllMemberGroups),
    teamEntity("sip_device", "desk_phones", db.syncDeskPhonesFromAPI, db.deleteDeskPhonesBatch, db.deleteDeskPhonesByTeam, db.clearAllDeskPhones),
    teamEntity("byo_trunk", "byo_trunks", db.syncByoTrunksFromAPI, db.deleteByoTrunksBatch, db.deleteByoTrunksByTeam, db.clearAllByoTrunks),
    teamEntity("byo_trunk_number", "byo_trunk_numbers", db.syncByoTrunkNumbersFromAPI, db.deleteByoTrunkNumbersBatch, db.deleteByoTrunkNumbersByTeam, db.clearAllByoTrunkNumbers),
    teamEntity("webhook", "webhooks", db.syncWebhooksFromSync, db.deleteWebhooksBatch, db.deleteWebhooksByTeam, db.clearAllWebhooks),
    teamEntity("team_user", "team_users", db.syncTeamUsersFromSync, db.deleteTeamUsersBatch, db.deleteTeamUsersByTeam, db.clearAllTeamUsers),
    tableEntity({
      name: "timezone",
      table: "timezones",
      scopes: [scope("global", () => db.clearTimezones())],
      scopeToken: globalToken,
      storeMany: db.syncTimezonesFromAPI,
      deleteMany: db.deleteTimezonesBatch,
      clear: db.clearTimezones,
    }),
    tableEntity({
      name: "ring_tone",
      table: "ring_tones",
      scopes: [scope("global", () => db.clearRingTones())],
      scopeToken: globalToken,
      storeMany: db.syncRingTonesFromAPI,
      deleteMany: db.deleteRingTonesBatch,
      clear: db.clearRingTones,
    }),
    {
      name: "runtime_config_version",
      table: null,
      scopes: [],
      scopeToken: noToken,
      store: async (upserts) => {
        const version = last(upserts)?.payload.version;
        if (typeof version === "number") applyRuntimeConfigVersion(version);
      },
    },
    {
      name: "client_config",
      table: null,
      scopes: [],
      scopeToken: noToken,
      store: async (upserts) => {
        const latest = last(upserts);
        if (latest) runtimeConfigStore.getState().setConfig(readFlagValues(latest.payload));
      },
    },
  ];
}
