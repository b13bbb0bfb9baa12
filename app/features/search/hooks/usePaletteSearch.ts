import type { Model } from "@nozbe/watermelondb";
import { Q } from "@nozbe/watermelondb";
import { useMemo } from "react";
import { useStore } from "zustand";
import { callRowFromRecord, type CallFilter, type FilterConfiguration } from "../../../lib/calls";
import { database, usePagedRecords, useObservableRecords, type CallHistory, type Contact, type SmsMessage, type TeamUser } from "../../../lib/db";
import { usePermissions } from "../../../lib/profile";
import { currentUserStore } from "../../../lib/stores/current-user-store";
import { displayNumber } from "../../../lib/phone/phoneNumbers";
import { useContactNames } from "../../contacts";
import { callSearchConditions, contactNumberConditions, messageSearchConditions, teammateSearchConditions } from "../model/conditions";
import { callSnippet, messageExcerpt } from "../model/excerpt";
import { paletteCallConditions, paletteMessageConditions, searchedNumberIds } from "../model/paletteFilter";
import { searchPlan, type Pill } from "../model/plan";
import type { CallResult, ContactResult, Found, KindFound, MessageResult, TeammateResult } from "../model/results";
import { contactSearchConditions } from "../../contacts";

const CONTACT_COLUMNS = ["first_name", "last_name", "company", "email", "phone_e164", "is_deleted"];
const CALL_COLUMNS = [
  "phone_e164",
  "formatted_number",
  "direction",
  "created_at",
  "duration",
  "missed",
  "outcome",
  "is_voicemail",
  "is_ai_handled",
  "summary",
  "transcript_text",
  "recording_url",
  "recordings",
  "server_contact",
  "local_contact",
  "call_user",
  "kind",
  "from_user",
  "to_user",
  "live_since",
];
const MESSAGE_COLUMNS = ["body", "from_e164", "to_e164", "direction", "created_at"];
const TEAMMATE_COLUMNS = ["name", "email", "user_id"];

const raw = (record: Model) => (record as unknown as { _raw: Record<string, unknown> })._raw;

function paged<T extends Model>(table: string, clauses: Q.Clause[], columns: string[]) {
  return (limit: number) =>
    database
      .get<T>(table)
      .query(...clauses, Q.take(limit))
      .observeWithColumns(columns);
}

function found<T>(records: readonly T[], pageSize: number, hasMore: boolean, limitRows = false): KindFound<never> {
  // A kind in "All" shows its one page; the extra row only says more exist.
  const rows = limitRows ? records.slice(0, pageSize) : records;
  return { rows: rows as never[], hasMore: hasMore || (limitRows && records.length > pageSize) };
}

export interface PaletteSearchInput {
  pill: Pill;
  typed: string;
  query: string;
  filter: CallFilter;
  /** Whether the rules narrow the search (rules mode with rules). */
  rulesOn: boolean;
  configuration: FilterConfiguration;
  now?: () => Date;
}

export interface PaletteSearch {
  found: Found;
  loaded: boolean;
  loadMore: () => void;
}

export function usePaletteSearch({ pill, typed, query, filter, rulesOn, configuration, now = () => new Date() }: PaletteSearchInput): PaletteSearch {
  const plan = searchPlan(pill, typed, query);
  const { canPlayRecordings } = usePermissions();
  const userId = useStore(currentUserStore, (s) => s.userId);
  const contactNames = useContactNames();
  const rules = rulesOn ? filter : { conjunction: "and" as const, rules: [] };
  const rulesKey = JSON.stringify(rules.rules.map((r) => [r.property, r.operator, r.value]));
  const numberIds = searchedNumberIds(rules);

  // Saved contacts whose name holds the query: their numbers count as matches of calls and texts.
  const q = query;
  const wantsNumbers = q !== "" && (plan.call !== undefined || plan.message !== undefined);
  const matchedContacts = useObservableRecords<Contact>(wantsNumbers ? `palette-contact-numbers:${q}` : null, () =>
    database.get<Contact>("contacts").query(...contactNumberConditions(q)).observeWithColumns(["first_name", "last_name", "phone_e164"]),
  );
  const contactNumbers = useMemo(() => [...new Set(matchedContacts.records.map((c) => c.phoneE164).filter(Boolean))].sort(), [matchedContacts.records]);
  const numbersReady = !wantsNumbers || matchedContacts.loaded;

  const contactRun = plan.contact;
  const contacts = usePagedRecords<Contact>(
    contactRun ? `contact_search:${contactRun.query}` : null,
    paged("contacts", contactSearchConditions(contactRun?.query ?? ""), CONTACT_COLUMNS),
    contactRun?.pageSize ?? 20,
  );

  const teammateRun = plan.teammate;
  const teammates = usePagedRecords<TeamUser>(
    teammateRun ? `palette-teammates:${userId}:${teammateRun.query}` : null,
    paged("team_users", teammateSearchConditions(teammateRun?.query ?? "", userId), TEAMMATE_COLUMNS),
    teammateRun?.pageSize ?? 20,
  );

  const callRun = plan.call;
  const callKey = callRun && numbersReady ? `palette-calls:${JSON.stringify([numberIds, rulesKey, callRun.query, contactNumbers, canPlayRecordings])}` : null;
  const calls = usePagedRecords<CallHistory>(
    callKey,
    // The search takes its own rows: it sorts what it found itself.
    (limit) =>
      database
        .get<CallHistory>("call_history")
        .query(
          ...callSearchConditions({
            query: callRun?.query ?? "",
            numberIds,
            ruleConditions: callRun ? paletteCallConditions(rules, configuration, now()) : [],
            contactNumbers,
            canPlayRecordings,
            take: limit,
          }),
        )
        .observeWithColumns(CALL_COLUMNS),
    callRun?.pageSize ?? 20,
  );

  const messageRun = plan.message;
  const messageKey = messageRun && numbersReady ? `palette-messages:${JSON.stringify([numberIds, rulesKey, messageRun.query, contactNumbers])}` : null;
  const messages = usePagedRecords<SmsMessage>(
    messageKey,
    (limit) =>
      database
        .get<SmsMessage>("sms_messages")
        .query(
          ...messageSearchConditions({
            query: messageRun?.query ?? "",
            numberIds,
            ruleConditions: messageRun ? paletteMessageConditions(rules, now()) : [],
            contactNumbers,
            take: limit,
          }),
        )
        .observeWithColumns(MESSAGE_COLUMNS),
    messageRun?.pageSize ?? 20,
  );

  const single = pill !== "all";
  const result = useMemo<Found>(() => {
    const out: Found = {};
    if (contactRun) {
      const rows: ContactResult[] = contacts.records.map((c) => ({
        kind: "contact",
        id: c.serverId,
        name: [c.firstName, c.lastName].map((p) => (p ?? "").trim()).filter(Boolean).join(" ") || displayNumber(c.phoneE164),
        company: c.company?.trim() || null,
        phoneE164: c.phoneE164,
      }));
      out.contact = found(rows, contactRun.pageSize, contacts.hasMore, !single);
    }
    if (teammateRun) {
      const rows: TeammateResult[] = teammates.records.map((t) => ({ kind: "teammate", userId: t.userId, name: t.name?.trim() || t.email, email: t.email }));
      out.teammate = found(rows, teammateRun.pageSize, teammates.hasMore, !single);
    }
    if (callRun) {
      const rows: CallResult[] = calls.records.map((record) => {
        const r = raw(record);
        const row = callRowFromRecord(r, { contactNames, viewerUserId: userId, canPlayRecordings });
        return {
          kind: "call",
          id: row.id,
          row,
          snippet: callSnippet(typeof r.summary === "string" ? r.summary : null, typeof r.transcript_text === "string" ? r.transcript_text : null, callRun.query, canPlayRecordings),
          phoneNumberId: row.phoneNumberId,
        };
      });
      out.call = found(rows, callRun.pageSize, calls.hasMore, !single);
    }
    if (messageRun) {
      const rows: MessageResult[] = messages.records.map((m) => {
        const outgoing = m.direction === "outbound";
        const counterparty = outgoing ? m.toE164 : m.fromE164;
        const saved = contactNames.get(counterparty) ?? null;
        return {
          kind: "message",
          id: m.serverId,
          name: saved ?? displayNumber(counterparty),
          counterpartyE164: counterparty,
          body: messageExcerpt(m.body ?? "", messageRun.query),
          outgoing,
          createdAt: m.createdAt instanceof Date ? m.createdAt.getTime() : Number(m.createdAt),
          isSaved: saved !== null,
          phoneNumberId: m.phoneNumberId,
        };
      });
      out.message = found(rows, messageRun.pageSize, messages.hasMore, !single);
    }
    return out;
  }, [contactRun, teammateRun, callRun, messageRun, contacts.records, contacts.hasMore, teammates.records, teammates.hasMore, calls.records, calls.hasMore, messages.records, messages.hasMore, contactNames, userId, canPlayRecordings, single]);

  const runs = [contactRun && contacts, teammateRun && teammates, callRun && calls, messageRun && messages].filter(Boolean) as { loaded: boolean; loadMore: () => void }[];
  const loaded = numbersReady && runs.every((r) => r.loaded);
  const loadMore = () => {
    if (single) runs.forEach((r) => r.loadMore());
  };
  return { found: result, loaded, loadMore };
}
