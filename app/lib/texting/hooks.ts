import { Q } from "@nozbe/watermelondb";
import { useQuery } from "@tanstack/react-query";
import { useMemo } from "react";
import { useStore } from "zustand";
import { getSmsRegistration, listSenderIds } from "../api";
import { complianceKeys, replyData } from "../compliance";
import { database, useObservableRecords, type PhoneNumber, type SenderId } from "../db";
import { phoneNumbersTable, senderIdsTable } from "../db/schema/phoneNumbers";
import { effectiveFlag, runtimeConfigStore, type FlagName } from "../flags";
import { buildPermissions, useProfile } from "../profile";
import { footerKey, registrationNeeded, textingGate, type PhoneFooterKey, type TextingGate } from "./gate";
import type { Registration } from "./registration";
import type { NumberTexting, SenderIdRow } from "./senderIds";

const text = (v: unknown) => (typeof v === "string" && v !== "" ? v : null);

/** The texting columns of one number's row. */
export function useNumberTexting(numberId: string | null | undefined): NumberTexting | null {
  const { records } = useObservableRecords(numberId ? `num-texting:${numberId}` : null, () =>
    database
      .get<PhoneNumber>(phoneNumbersTable.name)
      .query(Q.where("server_id", numberId!), Q.take(1))
      .observeWithColumns(["sms_status", "phone_number", "sender_id_name", "sender_id_country"]),
  );
  const row = records[0];
  return useMemo(
    () => (row ? { smsStatus: text(row.smsStatus), phoneNumber: text(row.phoneNumber), senderIdName: text(row.senderIdName), senderIdCountry: text(row.senderIdCountry) } : null),
    [row, row?.smsStatus, row?.phoneNumber, row?.senderIdName, row?.senderIdCountry],
  );
}

const senderRow = (s: SenderId): SenderIdRow => ({
  id: s.serverId,
  name: s.name,
  isoCountry: s.isoCountry,
  useCase: s.useCase,
  sampleMessage: s.sampleMessage,
  status: s.status,
  reason: text(s.reason),
  createdAt: s.apiCreatedAt,
});

/** The workspace's sender IDs, oldest first; null while not read (or not wanted). */
export function useSenderIds(enabled = true): SenderIdRow[] | null {
  const { records, loaded } = useObservableRecords(enabled ? "sender-ids" : null, () =>
    database.get<SenderId>(senderIdsTable.name).query(Q.sortBy("api_created_at", Q.asc)).observeWithColumns(["name", "iso_country", "use_case", "sample_message", "status", "reason"]),
  );
  return useMemo(() => (enabled && loaded ? records.map(senderRow) : null), [enabled, loaded, records]);
}

/** Where sender IDs can be registered: read once while the app runs. */
export function useSenderIdCountries(): { countries: string[]; isLoading: boolean } {
  const query = useQuery({
    queryKey: ["teams", "sender-ids", "countries"],
    queryFn: async () => {
      const data = await replyData<{ countries?: unknown }>(listSenderIds());
      return Array.isArray(data?.countries) ? data.countries.filter((c): c is string => typeof c === "string") : [];
    },
    staleTime: Infinity,
    retry: false,
  });
  return { countries: query.data ?? NO_COUNTRIES, isLoading: query.isPending };
}

// One list for "none": a failed read must not hand every render a new one.
const NO_COUNTRIES: string[] = [];

export const registrationKey = [...complianceKeys.all, "sms-registration"] as const;

export interface RegistrationReply {
  registration: Partial<Registration> | null;
}

export function useRegistration(enabled = true) {
  return useQuery({
    queryKey: registrationKey,
    queryFn: async () => {
      const data = await replyData<RegistrationReply>(getSmsRegistration());
      return { registration: data?.registration ?? null };
    },
    staleTime: 0,
    enabled,
    retry: 1,
  });
}

function useFlags(): (name: FlagName) => boolean {
  const config = useStore(runtimeConfigStore, (s) => s.config);
  const overrides = useStore(runtimeConfigStore, (s) => s.overrides);
  return useMemo(() => (name: FlagName) => effectiveFlag({ config, overrides }, name), [config, overrides]);
}

/**
 * Whether the signed-in user files texting paperwork: the role default of
 * the profile alone (an admin), whether or not roles are on.
 */
export function useCanFile(): boolean {
  return buildPermissions(useProfile()).canManageNumbers;
}

export interface TextingGateView {
  gate: TextingGate;
  footerKey: PhoneFooterKey;
  canFile: boolean;
  number: NumberTexting | null;
  senderIds: SenderIdRow[] | null;
}

/** The texting gate of one number. */
export function useTextingGate(numberId: string | null | undefined): TextingGateView {
  const flag = useFlags();
  const canFile = useCanFile();
  const number = useNumberTexting(numberId);
  const senderIds = useSenderIds(canFile && flag("enable_sender_ids_web"));
  const wantsRegistration = number !== null && canFile && registrationNeeded(flag, number);
  const registration = useRegistration(wantsRegistration);
  const status = wantsRegistration ? (registration.data?.registration?.status ?? "draft") : "draft";
  const gate = number ? textingGate({ flag, number, senderIds: canFile ? senderIds : null, registrationStatus: status }) : { ask: null, blocked: false };
  return { gate, footerKey: footerKey(gate, number?.smsStatus), canFile, number, senderIds };
}
