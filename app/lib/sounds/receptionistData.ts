// A number's receptionist as its editor and the flow's steps read it: the
// service's answer (one query per number), the local row it stores, and the
// voices on offer with the team's synced custom voices.
import { useMemo } from "react";
import { Q } from "@nozbe/watermelondb";
import { queryOptions, useQuery } from "@tanstack/react-query";
import { getAiReceptionist } from "../api";
import { aiReceptionistByPhoneNumberQuery, cacheReceptionistCatalogs, database, upsertAiReceptionist, useObservableRecords, type AiReceptionist, type CustomVoice } from "../db";
import { customVoicesTable } from "../db/schema/receptionist";
import { useFlag } from "../flags";
import { useTeamDirectory } from "../numbers/useTeamDirectory";
import { receptionistVoiceList, voiceFromService, type SyncedVoice, type Voice } from "./voices";

export const receptionistKey = (numberId: string) => ["ai-receptionist", numberId] as const;
/** Every number's receptionist query: what changes a team-wide catalogue (a calendar) reads again. */
export const allReceptionistsKey = ["ai-receptionist"] as const;

export interface ReceptionistAnswer {
  receptionist: Record<string, unknown> | null;
  voices: unknown[];
  tools: unknown[];
  first_message_override_supported: boolean;
  speaking_speed_supported: boolean;
  custom_voice_supported: boolean;
}

export const LOAD_FAILURE = "Failed to load AI receptionist";

/** The service's answer in its expected shape; lists that are not lists read as empty. */
export function readReceptionistAnswer(data: unknown): ReceptionistAnswer {
  const d = (data && typeof data === "object" ? data : {}) as Record<string, unknown>;
  const r = d.receptionist;
  return {
    receptionist: r && typeof r === "object" && !Array.isArray(r) ? (r as Record<string, unknown>) : null,
    voices: Array.isArray(d.voices) ? d.voices : [],
    tools: Array.isArray(d.tools) ? d.tools : [],
    first_message_override_supported: d.first_message_override_supported === true,
    speaking_speed_supported: d.speaking_speed_supported === true,
    custom_voice_supported: d.custom_voice_supported === true,
  };
}

/** Fetches the number's receptionist, keeps its row and the number's catalogues locally. */
export async function fetchReceptionist(numberId: string): Promise<ReceptionistAnswer> {
  const reply = await getAiReceptionist<unknown>(numberId);
  if (!reply?.success || !reply.data) throw new Error(reply?.message || LOAD_FAILURE);
  const answer = readReceptionistAnswer(reply.data);
  await storeReceptionistAnswer(numberId, answer);
  return answer;
}

export async function storeReceptionistAnswer(numberId: string, answer: ReceptionistAnswer): Promise<void> {
  if (answer.receptionist) await upsertAiReceptionist(answer.receptionist as never);
  await cacheReceptionistCatalogs(numberId, { voices: answer.voices, tools: answer.tools });
}

/** The one query of a number's receptionist; every screen that reads it shares it. */
export const receptionistQuery = (numberId: string) =>
  queryOptions({
    queryKey: receptionistKey(numberId),
    queryFn: () => fetchReceptionist(numberId),
    enabled: Boolean(numberId),
    refetchOnWindowFocus: false,
  });

const syncedVoicesQuery = () => database.get<CustomVoice>(customVoicesTable.name).query(Q.sortBy("api_created_at", Q.asc));

export interface ReceptionistData {
  /** The local row, else the fetched one; null while there is none. */
  receptionist: Record<string, unknown> | null;
  receptionistId: string | null;
  voices: Voice[];
  tools: unknown[];
  firstMessageOverrideSupported: boolean;
  speakingSpeedSupported: boolean;
  customVoiceSupported: boolean;
  /** The service has answered at least once. */
  loaded: boolean;
  isLoading: boolean;
  error: string | null;
  refetch(): void;
}

function rowToService(row: AiReceptionist): Record<string, unknown> {
  return {
    id: row.serverId,
    phone_number_id: row.phoneNumberId,
    prompt: row.prompt ?? "",
    first_message: row.firstMessage ?? "",
    first_message_no_answer: row.firstMessageNoAnswer ?? null,
    first_message_out_of_hours: row.firstMessageOutOfHours ?? null,
    voice_id: row.voiceId ?? null,
    speaking_speed: row.speakingSpeed ?? "normal",
    is_custom_voice_enabled: row.isCustomVoiceEnabled === true,
  };
}

/** What a number's receptionist editor reads. */
export function useReceptionistData(numberId: string | null | undefined): ReceptionistData {
  const id = numberId ?? "";
  const customFlag = useFlag("enable_custom_voice");
  const query = useQuery(receptionistQuery(id));
  const local = useObservableRecords(id ? `ai-receptionist:${id}` : null, () => aiReceptionistByPhoneNumberQuery(id).observeWithColumns(["prompt", "first_message", "first_message_no_answer", "first_message_out_of_hours", "voice_id", "speaking_speed", "is_custom_voice_enabled", "synced_at"])).records[0];
  const synced = useObservableRecords("custom-voices", () => syncedVoicesQuery().observeWithColumns(["name", "creator_id"])).records;
  const directory = useTeamDirectory();
  const fetched = query.data;
  return useMemo(() => {
    const receptionist = local ? rowToService(local) : (fetched?.receptionist ?? null);
    const rowCustom = local ? local.isCustomVoiceEnabled === true : null;
    const customVoiceSupported = customFlag && (rowCustom ?? fetched?.custom_voice_supported === true);
    const syncedVoices: SyncedVoice[] = synced.map((v) => ({ id: v.serverId, name: v.name ?? v.serverId, creator: (v.creatorId && directory.member(v.creatorId)?.name) || null }));
    const fetchedVoices = (fetched?.voices ?? []).map(voiceFromService).filter((v): v is Voice => v !== null);
    return {
      receptionist,
      receptionistId: typeof receptionist?.id === "string" ? receptionist.id : null,
      voices: receptionistVoiceList(fetchedVoices, syncedVoices, customVoiceSupported),
      tools: fetched?.tools ?? [],
      firstMessageOverrideSupported: fetched?.first_message_override_supported === true,
      speakingSpeedSupported: fetched?.speaking_speed_supported === true,
      customVoiceSupported,
      loaded: fetched !== undefined,
      isLoading: !fetched && query.isFetching,
      error: !fetched && query.isError ? (query.error instanceof Error ? query.error.message : LOAD_FAILURE) : null,
      refetch: () => void query.refetch(),
    };
  }, [local, fetched, synced, directory, customFlag, query.isFetching, query.isError, query.error]);
}
