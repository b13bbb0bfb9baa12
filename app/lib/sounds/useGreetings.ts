import { useMemo, useState } from "react";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { createVoicemailConfig, deleteVoicemailConfig, listVoicemailConfigs, retryTwice, runGuardedMutation, updateVoicemailConfig } from "../api";
import { createTableStore, useTableStore, type VoicemailConfig } from "../db";
import { isServiceRecord, type ServiceRecord } from "../db/access/records";
import { voicemailConfigsTable } from "../db/schema/callsAndSounds";
import { deleteVoicemailConfigsBatch, syncVoicemailConfigsFromAPI } from "../db/tables/teamMedia";
import { refreshGreetings } from "./greetingSync";
import { greetingFromRow, newestGreetingsFirst, type Greeting } from "./greetings";

export const greetingKeys = { list: ["voicemail-configs"] as const };

const greetingsStore = createTableStore<VoicemailConfig>(voicemailConfigsTable.name, voicemailConfigsTable.columns.map((c) => c.name));

/** The team's greetings, newest first; refreshed from the service when first used. */
export function useGreetings(): { greetings: Greeting[]; isLoading: boolean } {
  const { records, loaded } = useTableStore(greetingsStore);
  const refresh = useQuery({
    queryKey: greetingKeys.list,
    queryFn: () => refreshGreetings(() => listVoicemailConfigs()),
    retry: retryTwice,
    refetchOnWindowFocus: false,
  });
  const greetings = useMemo(() => newestGreetingsFirst(records.map(greetingFromRow)), [records]);
  return { greetings, isLoading: !loaded || (greetings.length === 0 && refresh.isFetching) };
}

export const GREETING_TEXTS = {
  create: { inProgress: "Create already in progress", failure: "Failed to create voicemail" },
  update: { inProgress: "Update already in progress", failure: "Failed to update voicemail" },
  delete: { inProgress: "Delete already in progress", failure: "Failed to delete voicemail" },
} as const;

type Kind = keyof typeof GREETING_TEXTS;

export interface GreetingBody {
  name: string;
  greeting_sound_id: string | null;
  max_recording_seconds: number | null;
}

export interface GreetingDeps {
  create: (body: GreetingBody) => PromiseLike<unknown>;
  update: (id: string, body: GreetingBody) => PromiseLike<unknown>;
  remove: (id: string) => PromiseLike<unknown>;
  store: (record: ServiceRecord) => Promise<unknown>;
  drop: (id: string) => Promise<unknown>;
  changed: () => void;
}

export const serviceGreetingDeps: Omit<GreetingDeps, "changed"> = {
  create: (body) => createVoicemailConfig(body),
  update: (id, body) => updateVoicemailConfig(id, body),
  remove: (id) => deleteVoicemailConfig(id),
  store: (record) => syncVoicemailConfigsFromAPI([record]),
  drop: (id) => deleteVoicemailConfigsBatch([id]),
};

const dataOf = (reply: unknown) => (reply && typeof reply === "object" ? (reply as { data?: unknown }).data : null);

export type GreetingResult = { success: true; id?: string } | { success: false; error: string };

/** Create, update and delete, each refused while the same one runs. */
export function createGreetingWrites(deps: GreetingDeps, onBusy: (kind: Kind, busy: boolean) => void = () => undefined) {
  const running: Record<Kind, boolean> = { create: false, update: false, delete: false };
  async function run(kind: Kind, action: () => PromiseLike<unknown>, after: (reply: unknown) => Promise<{ id?: string }>): Promise<GreetingResult> {
    const was = running[kind];
    if (!was) {
      running[kind] = true;
      onBusy(kind, true);
    }
    try {
      return (await runGuardedMutation(action, {
        inProgress: was,
        inProgressMessage: GREETING_TEXTS[kind].inProgress,
        failureMessage: GREETING_TEXTS[kind].failure,
        onSuccess: after,
      })) as GreetingResult;
    } finally {
      if (!was) {
        running[kind] = false;
        onBusy(kind, false);
      }
    }
  }
  const stored = async (reply: unknown) => {
    const data = dataOf(reply);
    if (isServiceRecord(data)) await deps.store(data);
    deps.changed();
    return { id: isServiceRecord(data) && typeof data.id === "string" ? data.id : undefined };
  };
  return {
    create: (body: GreetingBody) => run("create", () => deps.create(body), stored),
    update: (id: string, body: GreetingBody) => run("update", () => deps.update(id, body), stored),
    remove: (id: string) =>
      run("delete", () => deps.remove(id), async () => {
        await deps.drop(id).catch(() => undefined);
        deps.changed();
        return { id };
      }),
  };
}

export function useGreetingMutations() {
  const client = useQueryClient();
  const [busy, setBusy] = useState<Record<Kind, boolean>>({ create: false, update: false, delete: false });
  const writes = useMemo(
    () => createGreetingWrites({ ...serviceGreetingDeps, changed: () => void client.invalidateQueries({ queryKey: greetingKeys.list }) }, (kind, on) => setBusy((b) => ({ ...b, [kind]: on }))),
    [client],
  );
  return { ...writes, isCreating: busy.create, isUpdating: busy.update, isDeleting: busy.delete };
}
