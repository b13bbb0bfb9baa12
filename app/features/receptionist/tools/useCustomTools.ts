// A receptionist's custom tools: the list from the service, stored locally
// and read from the local table; the writes with their texts.
import { queryOptions, useQuery, useQueryClient } from "@tanstack/react-query";
import { useCallback, useMemo, useState } from "react";
import { createCustomTool, deleteCustomTool, listCustomTools, updateCustomTool } from "../../../lib/api";
import { deleteCustomToolLocal, upsertCustomTool, type CustomTool } from "../../../lib/db";
import { customToolsOfReceptionistQuery, storeCustomToolList } from "../../../lib/db/tables/receptionistLists";
import { useObservableRecords } from "../../../lib/db/access/useObservableRecords";
import { fetchWholeList } from "../shared/receptionistLists";
import { createGuardedWrites, type WriteResult } from "../shared/guardedWrites";
import { parseValues, type ToolBody } from "./customTool";

export const customToolsKey = (receptionistId: string) => ["custom-tools", receptionistId] as const;

export const customToolsQuery = (receptionistId: string) =>
  queryOptions({
    queryKey: customToolsKey(receptionistId),
    queryFn: () => fetchWholeList(() => listCustomTools(receptionistId), "tools", "Failed to load tools", (rows) => storeCustomToolList(receptionistId, rows)),
    enabled: receptionistId !== "",
    refetchOnWindowFocus: false,
  });

/** A stored tool: what a save sends, and its id. */
export interface ToolItem extends ToolBody {
  id: string;
}

function itemOf(row: CustomTool): ToolItem {
  return {
    id: row.serverId,
    name: row.name ?? "",
    description: row.description ?? "",
    url: row.url ?? "",
    parameters: parseValues(row.parameters),
    body: row.body ?? "",
    position: row.position ?? 0,
    enabled: row.enabled !== false,
  };
}

export const TOOL_TEXTS = {
  create: { busy: "Create already in progress", failed: "Failed to create tool" },
  update: { busy: "Update already in progress", failed: "Failed to update tool" },
  remove: { busy: "Delete already in progress", failed: "Failed to delete tool" },
};

const recordOf = (reply: unknown) => (reply as { data?: unknown } | undefined)?.data;

export function useCustomTools(receptionistId: string | null) {
  const id = receptionistId ?? "";
  const query = useQuery(customToolsQuery(id));
  const client = useQueryClient();
  const rows = useObservableRecords(id ? `custom-tools:${id}` : null, () => customToolsOfReceptionistQuery(id).observeWithColumns(["name", "description", "url", "parameters", "body", "position", "enabled"])).records;
  const [saving, setSaving] = useState(false);
  const [run] = useState(() => createGuardedWrites<"create" | "update" | "remove">((kind, busy) => kind !== "remove" && setSaving(busy)));
  const tools = useMemo(() => rows.map(itemOf), [rows]);

  const after = useCallback(
    async (result: WriteResult, store: (record: unknown) => Promise<unknown>) => {
      if (result.success) {
        const record = recordOf(result.reply);
        if (record && typeof record === "object") await store(record);
        void client.invalidateQueries({ queryKey: customToolsKey(id) });
      }
      return result;
    },
    [client, id],
  );
  const stored = (rec: unknown) => upsertCustomTool({ receptionist_id: id, ...(rec as { id: string }) });
  const create = useCallback((body: ToolBody) => run("create", () => createCustomTool(id, body), TOOL_TEXTS.create).then((r) => after(r, stored)), [after, id, run]);
  const update = useCallback((toolId: string, body: ToolBody) => run("update", () => updateCustomTool(id, toolId, body), TOOL_TEXTS.update).then((r) => after(r, stored)), [after, id, run]);
  const remove = useCallback((toolId: string) => run("remove", () => deleteCustomTool(id, toolId), TOOL_TEXTS.remove).then((r) => after(r, () => deleteCustomToolLocal(toolId))), [after, id, run]);

  return { tools, loading: query.isLoading, error: query.error instanceof Error ? query.error.message : null, saving, create, update, remove };
}
