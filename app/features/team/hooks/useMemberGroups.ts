// Member groups from the local table, and their writes.
import { useMemo } from "react";
import { createMemberGroup, deleteMemberGroup, updateMemberGroup, type ApiEnvelope } from "../../../lib/api";
import { createTableStore, deleteMemberGroupLocal, upsertMemberGroup, useTableStore, type MemberGroup } from "../../../lib/db";
import { memberGroupsTable } from "../../../lib/db/schema/teamAndUser";
import { guardedKind } from "./guard";

export interface Group {
  id: string;
  name: string;
  emoji: string;
  memberUserIds: string[];
}

export const GROUP_EMOJI = "👥";

/** The stored list text read as ids; an unreadable list counts as empty. */
export function memberIdsOf(text: unknown): string[] {
  if (Array.isArray(text)) return text.filter((x): x is string => typeof x === "string");
  if (typeof text !== "string") return [];
  try {
    const v = JSON.parse(text);
    return Array.isArray(v) ? v.filter((x): x is string => typeof x === "string") : [];
  } catch {
    return [];
  }
}

const store = createTableStore<MemberGroup>(memberGroupsTable.name, memberGroupsTable.columns.map((c) => c.name));
const collator = new Intl.Collator(undefined, { sensitivity: "base" });

export function useMemberGroups(): { groups: Group[]; loaded: boolean } {
  const { records, loaded } = useTableStore(store);
  const groups = useMemo(
    () =>
      records
        .map((r) => ({ id: r.serverId, name: r.name, emoji: r.emoji || GROUP_EMOJI, memberUserIds: memberIdsOf(r._getRaw("member_user_ids")) }))
        .sort((a, b) => collator.compare(a.name, b.name)),
    [records],
  );
  return { groups, loaded };
}

const create = guardedKind("Create already in progress");
const update = guardedKind("Update already in progress");
const remove = guardedKind("Delete already in progress");

export interface GroupFields {
  name: string;
  emoji: string;
  member_user_ids: string[];
}

// A create or update answered without a group did not happen as far as the screen knows.
const hasGroup = (r: ApiEnvelope<unknown>) => Boolean(r?.success && r.data && typeof r.data === "object" && typeof (r.data as { id?: unknown }).id === "string");
const store1 = async (r: ApiEnvelope<unknown>) => void (await upsertMemberGroup(r.data as Parameters<typeof upsertMemberGroup>[0]));

export const groupWrites = {
  create: (fields: GroupFields) => create(() => createMemberGroup(fields), { failureMessage: "Failed to create member group", isSuccess: hasGroup, onSuccess: store1 }),
  update: (id: string, fields: GroupFields) => update(() => updateMemberGroup(id, fields), { failureMessage: "Failed to update member group", isSuccess: hasGroup, onSuccess: store1 }),
  remove: (id: string) => remove(() => deleteMemberGroup(id), { failureMessage: "Failed to delete member group", onSuccess: async () => void (await deleteMemberGroupLocal(id)) }),
};
