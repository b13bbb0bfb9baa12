// A number's knowledge sources with whether each is attached to its
// receptionist, the switch that attaches or detaches one, and the writes of
// the team's sources.
import { queryOptions, useQuery, useQueryClient } from "@tanstack/react-query";
import { useCallback, useState } from "react";
import { apiErrorMessage, attachKnowledgeSource, createKnowledgeSource, deleteKnowledgeSource, detachKnowledgeSource, listReceptionistKnowledgeSources, updateKnowledgeSource } from "../../../lib/api";
import { deleteKnowledgeSourceLocal, upsertKnowledgeSource } from "../../../lib/db";
import { listIn, replyData, type ServiceReply } from "../../../lib/db/tables/reply";
import * as toasts from "../../../ui/foundations/toastStore";
import { createGuardedWrites, type WriteResult } from "../shared/guardedWrites";
import { sourceOf, withAttached, type SourceItem } from "./sourceText";

export const sourcesKey = (numberId: string) => ["receptionist-knowledge-sources", numberId] as const;

const LOAD_FAILED = "Failed to load knowledge sources";

export const sourcesQuery = (numberId: string) =>
  queryOptions({
    queryKey: sourcesKey(numberId),
    queryFn: async (): Promise<SourceItem[]> => {
      let reply: unknown;
      try {
        reply = await listReceptionistKnowledgeSources(numberId);
      } catch (error) {
        throw new Error(apiErrorMessage(error) ?? LOAD_FAILED);
      }
      return listIn(replyData(reply as ServiceReply, LOAD_FAILED, { dataRequired: false }), "sources")
        .map(sourceOf)
        .filter((s): s is SourceItem => s !== null);
    },
    enabled: numberId !== "",
    refetchOnWindowFocus: false,
  });

export const SOURCE_TEXTS = {
  create: { busy: "Create already in progress", failed: "Failed to create source" },
  update: { busy: "Update already in progress", failed: "Failed to update source" },
  remove: { busy: "Delete already in progress", failed: "Failed to delete source" },
};

export interface SourceBody {
  name: string;
  content: string;
  content_format: "html";
  source_type?: "text";
}

const recordOf = (reply: unknown) => (reply as { data?: unknown } | undefined)?.data;

export function useKnowledgeSources(numberId: string) {
  const query = useQuery(sourcesQuery(numberId));
  const client = useQueryClient();
  const [saving, setSaving] = useState(false);
  const [run] = useState(() => createGuardedWrites<"create" | "update" | "remove">((kind, busy) => kind !== "remove" && setSaving(busy)));
  const key = sourcesKey(numberId);

  /**
   * The cached list changes at once; a failure turns back this source only,
   * so another switch that went through in the meantime stays as it is.
   */
  const setAttached = useCallback(
    async (id: string, attached: boolean) => {
      client.setQueryData<SourceItem[]>(key, (list) => withAttached(list, id, attached));
      try {
        const reply = (await (attached ? attachKnowledgeSource(numberId, id) : detachKnowledgeSource(numberId, id))) as ServiceReply;
        if (!reply?.success) throw new Error(reply?.message || (attached ? "Failed to attach source" : "Failed to detach source"));
        toasts.success(attached ? "Source attached" : "Source detached");
      } catch (error) {
        client.setQueryData<SourceItem[]>(key, (list) => withAttached(list, id, !attached));
        toasts.error(apiErrorMessage(error) ?? (attached ? "Failed to attach source" : "Failed to detach source"));
      }
    },
    [client, numberId], // the key is built from numberId
  );

  const after = useCallback(
    async (result: WriteResult, store: (record: unknown) => Promise<unknown>) => {
      if (result.success) {
        const record = recordOf(result.reply);
        if (record && typeof record === "object") await store(record);
        void client.invalidateQueries({ queryKey: sourcesKey(numberId) });
      }
      return result;
    },
    [client, numberId],
  );
  const stored = (rec: unknown) => upsertKnowledgeSource(rec as { id: string });
  const create = (body: SourceBody) => run("create", () => createKnowledgeSource(body), SOURCE_TEXTS.create).then((r) => after(r, stored));
  const update = (id: string, body: Partial<SourceBody>) => run("update", () => updateKnowledgeSource(id, body), SOURCE_TEXTS.update).then((r) => after(r, stored));
  const remove = (id: string) => run("remove", () => deleteKnowledgeSource(id), SOURCE_TEXTS.remove).then((r) => after(r, () => deleteKnowledgeSourceLocal(id)));

  return { sources: query.data ?? [], error: query.error instanceof Error ? query.error.message : null, saving, setAttached, create, update, remove };
}
