// A receptionist's skills: the list from the service, stored locally and read
// from the local table; the writes with their toasts.
import { queryOptions, useQuery, useQueryClient } from "@tanstack/react-query";
import { useCallback, useMemo, useState } from "react";
import { createSkill, deleteSkill, listSkills, updateSkill } from "../../../lib/api";
import { deleteSkillLocal, upsertSkill, type Skill } from "../../../lib/db";
import { skillsOfReceptionistQuery, storeSkillList } from "../../../lib/db/tables/receptionistLists";
import { useObservableRecords } from "../../../lib/db/access/useObservableRecords";
import { fetchWholeList } from "../shared/receptionistLists";
import { createGuardedWrites, type WriteResult } from "../shared/guardedWrites";
import { parseActions, type SkillAction } from "./actions";

export const skillsKey = (receptionistId: string) => ["skills", receptionistId] as const;

export const skillsQuery = (receptionistId: string) =>
  queryOptions({
    queryKey: skillsKey(receptionistId),
    queryFn: () => fetchWholeList(() => listSkills(receptionistId), "skills", "Failed to load skills", (rows) => storeSkillList(receptionistId, rows)),
    enabled: receptionistId !== "",
    refetchOnWindowFocus: false,
  });

export interface SkillItem {
  id: string;
  emoji: string;
  name: string;
  description: string;
  instructions: string;
  position: number;
  enabled: boolean;
  tools: SkillAction[];
}

export interface SkillBody {
  name: string;
  emoji?: string;
  description?: string;
  instructions: string;
  enabled: boolean;
  tools: SkillAction[];
  position?: number;
}

function itemOf(row: Skill): SkillItem {
  return {
    id: row.serverId,
    emoji: row.emoji || "",
    name: row.name ?? "",
    description: row.description ?? "",
    instructions: row.instructions ?? "",
    position: row.position ?? 0,
    enabled: row.enabled !== false,
    tools: parseActions(row.tools),
  };
}

export const SKILL_TEXTS = {
  create: { busy: "Create already in progress", failed: "Failed to create skill" },
  update: { busy: "Update already in progress", failed: "Failed to update skill" },
  remove: { busy: "Delete already in progress", failed: "Failed to delete skill" },
};

const recordOf = (reply: unknown) => (reply as { data?: unknown } | undefined)?.data;

export function useSkills(receptionistId: string | null) {
  const id = receptionistId ?? "";
  const query = useQuery(skillsQuery(id));
  const client = useQueryClient();
  const rows = useObservableRecords(id ? `skills:${id}` : null, () => skillsOfReceptionistQuery(id).observeWithColumns(["name", "emoji", "description", "instructions", "position", "enabled", "tools"])).records;
  const [saving, setSaving] = useState(false);
  const [run] = useState(() => createGuardedWrites<"create" | "update" | "remove">((kind, busy) => kind !== "remove" && setSaving(busy)));
  const skills = useMemo(() => rows.map(itemOf), [rows]);

  const after = useCallback(
    async (result: WriteResult, store: (record: unknown) => Promise<unknown>) => {
      if (result.success) {
        const record = recordOf(result.reply);
        if (record && typeof record === "object") await store(record);
        void client.invalidateQueries({ queryKey: skillsKey(id) });
      }
      return result;
    },
    [client, id],
  );

  const create = useCallback((body: SkillBody) => run("create", () => createSkill(id, body), SKILL_TEXTS.create).then((r) => after(r, (rec) => upsertSkill({ receptionist_id: id, ...(rec as { id: string }) }))), [after, id, run]);
  const update = useCallback((skillId: string, body: SkillBody) => run("update", () => updateSkill(id, skillId, body), SKILL_TEXTS.update).then((r) => after(r, (rec) => upsertSkill({ receptionist_id: id, ...(rec as { id: string }) }))), [after, id, run]);
  const remove = useCallback((skillId: string) => run("remove", () => deleteSkill(id, skillId), SKILL_TEXTS.remove).then((r) => after(r, () => deleteSkillLocal(skillId))), [after, id, run]);

  return { skills, loading: query.isLoading, error: query.error instanceof Error ? query.error.message : null, saving, create, update, remove };
}
