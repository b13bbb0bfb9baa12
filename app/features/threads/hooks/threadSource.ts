// The live rows of one thread, read from the local database: the
// conversation row decides the kind, then each kind observes its tables
// with the columns its entries show.
import { Q, type Model } from "@nozbe/watermelondb";
import { combineLatest, distinctUntilChanged, map, of, switchMap, type Observable } from "rxjs";
import { CALL_ROW_WATCHED_COLUMNS, database, observeAllColumns } from "../../../lib/db";

type Raw = Record<string, unknown>;

export type ThreadKind = "phone" | "whatsapp" | "team";

export interface ConversationInfo {
  serverId: string;
  kind: ThreadKind;
  phoneNumberId: string | null;
  contactE164: string | null;
  title: string | null;
  assigneeId: string | null;
  folderId: string | null;
  directKey: string | null;
  whatsappSenderId: string | null;
  contactWaId: string | null;
  /**
   * The service has no such conversation yet (it starts with its first text
   * or message): the thread shows it empty, with its header and composer.
   * Its `serverId` is "".
   */
  unstarted: boolean;
}

/** Which conversation a thread shows. */
export interface ThreadSourceKey {
  /** The conversation's server id. */
  conversationId?: string | null;
  /** A teammate chat: the direct key of the two users. */
  directKey?: string | null;
  /** A phone conversation: its workspace number and contact number, whether or not the service has it yet. */
  phone?: { phoneNumberId: string; contactE164: string } | null;
}

export interface ThreadRows {
  conversation: ConversationInfo | null;
  calls: Raw[];
  texts: Raw[];
  whatsapp: Raw[];
  chat: Raw[];
  events: Raw[];
  comments: Raw[];
  reactions: Raw[];
}

export interface SourceOptions {
  showActivities: boolean;
  teammateCalls: boolean;
}

const EMPTY: Omit<ThreadRows, "conversation"> = { calls: [], texts: [], whatsapp: [], chat: [], events: [], comments: [], reactions: [] };

const raws = (rows: readonly Model[]): Raw[] => rows.map((row) => ({ ...(row._raw as unknown as Raw) }));
const str = (v: unknown) => (typeof v === "string" && v !== "" ? v : null);

function watch(table: string, columns: readonly string[] | "all", ...where: Q.Clause[]): Observable<Raw[]> {
  const query = database.get(table).query(...where);
  const live = columns === "all" ? observeAllColumns(query) : query.observeWithColumns([...columns]);
  return live.pipe(map(raws));
}

function conversationInfo(row: Raw): ConversationInfo {
  const kind = row.kind === "whatsapp" ? "whatsapp" : row.kind === "team" ? "team" : "phone";
  return {
    serverId: String(row.server_id),
    kind,
    phoneNumberId: str(row.phone_number_id),
    contactE164: str(row.contact_e164),
    title: str(row.title),
    assigneeId: str(row.assignee_id),
    folderId: str(row.folder_id),
    directKey: str(row.direct_key),
    whatsappSenderId: str(row.whatsapp_sender_id),
    contactWaId: str(row.contact_wa_id),
    unstarted: false,
  };
}

function unstartedInfo(kind: ThreadKind, fields: Partial<ConversationInfo>): ConversationInfo {
  return {
    serverId: "",
    kind,
    phoneNumberId: null,
    contactE164: null,
    title: null,
    assigneeId: null,
    folderId: null,
    directKey: null,
    whatsappSenderId: null,
    contactWaId: null,
    ...fields,
    unstarted: true,
  };
}

const serverIds = (...lists: Raw[][]) => lists.flat().map((r) => String(r.server_id)).filter((id) => id !== "");

function phoneRows(info: ConversationInfo, options: SourceOptions): Observable<ThreadRows> {
  const contact = info.contactE164 ?? "";
  const byNumber = info.phoneNumberId ? [Q.where("phone_number_id", info.phoneNumberId)] : [];
  const calls$ = watch("call_history", CALL_ROW_WATCHED_COLUMNS, Q.where("phone_e164", contact), ...byNumber);
  const texts$ = watch("sms_messages", ["body", "status", "media"], Q.or(Q.where("from_e164", contact), Q.where("to_e164", contact)), ...byNumber);
  return combineLatest([calls$, texts$]).pipe(
    switchMap(([calls, texts]) => {
      const ids = serverIds(calls, texts);
      const ofConversation = info.unstarted ? [] : [Q.where("conversation_id", info.serverId)];
      const events$ = options.showActivities ? watch("conversation_events", "all", Q.or(Q.where("target_id", Q.oneOf(ids)), ...ofConversation)) : of([]);
      const comments$ = watch("comments", "all", Q.where("parent_id", Q.oneOf(ids)));
      return combineLatest([events$, comments$]).pipe(map(([events, comments]) => ({ ...EMPTY, conversation: info, calls, texts, events, comments })));
    }),
  );
}

function whatsappRows(info: ConversationInfo, options: SourceOptions): Observable<ThreadRows> {
  return combineLatest([
    watch("whatsapp_messages", ["body", "status", "direction", "message_type", "media", "media_state", "content", "wamid", "error"], Q.where("conversation_id", info.serverId)),
    watch("call_history", CALL_ROW_WATCHED_COLUMNS, Q.where("conversation_id", info.serverId)),
    options.showActivities ? watch("conversation_events", "all", Q.where("conversation_id", info.serverId)) : of([]),
  ]).pipe(map(([whatsapp, calls, events]) => ({ ...EMPTY, conversation: info, whatsapp, calls, events })));
}

function teamRows(info: ConversationInfo, options: SourceOptions): Observable<ThreadRows> {
  if (info.unstarted) return of<ThreadRows>({ ...EMPTY, conversation: info });
  const chat$ = watch("chat_messages", ["body"], Q.where("conversation_id", info.serverId));
  return combineLatest([
    chat$,
    options.teammateCalls ? watch("call_history", CALL_ROW_WATCHED_COLUMNS, Q.where("conversation_id", info.serverId)) : of([]),
    options.showActivities ? watch("conversation_events", "all", Q.where("conversation_id", info.serverId)) : of([]),
    watch("reactions", "all", Q.where("conversation_id", info.serverId)),
  ]).pipe(map(([chat, calls, events, reactions]) => ({ ...EMPTY, conversation: info, chat, calls, events, reactions })));
}

/**
 * The conversation a key names: by server id; a teammate chat by its direct
 * key and a phone conversation by its number and contact, each shown as
 * unstarted while the service has none.
 */
function observeConversation(key: ThreadSourceKey): Observable<ConversationInfo | null> {
  if (key.phone) {
    const { phoneNumberId, contactE164 } = key.phone;
    return watch("conversations", "all", Q.where("kind", "phone"), Q.where("phone_number_id", phoneNumberId), Q.where("contact_e164", contactE164)).pipe(
      map((rows) => (rows[0] ? conversationInfo(rows[0]) : unstartedInfo("phone", { phoneNumberId, contactE164 }))),
    );
  }
  if (key.conversationId) return watch("conversations", "all", Q.where("server_id", key.conversationId)).pipe(map((rows) => (rows[0] ? conversationInfo(rows[0]) : null)));
  const direct = key.directKey ?? "";
  return watch("conversations", "all", Q.where("kind", "team"), Q.where("direct_key", direct)).pipe(
    map((rows) => (rows[0] ? conversationInfo(rows[0]) : direct ? unstartedInfo("team", { directKey: direct }) : null)),
  );
}

/** The thread's rows for the conversation a key names. */
export function observeThread(key: ThreadSourceKey, options: SourceOptions): Observable<ThreadRows> {
  return observeConversation(key).pipe(
    // Only the columns that change what is read start the reads again.
    distinctUntilChanged((a, b) => JSON.stringify(a) === JSON.stringify(b)),
    switchMap((info) => {
      if (!info) return of<ThreadRows>({ ...EMPTY, conversation: null });
      if (info.kind === "whatsapp") return whatsappRows(info, options);
      if (info.kind === "team") return teamRows(info, options);
      return phoneRows(info, options);
    }),
  );
}
