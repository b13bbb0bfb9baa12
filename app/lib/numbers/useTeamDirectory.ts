// Team members (with their extensions), member groups and desk phones, for
// the pickers, target rows and call-flow steps.
import { useMemo } from "react";
import { createTableStore, useTableStore, type DeskPhone, type MemberGroup, type TeamUser } from "../db";
import { decodeJson } from "../db/models/jsonRules";
import type { TargetDirectory } from "./ringTargetDisplay";

const teamUsers = createTableStore<TeamUser>("team_users", ["user_id", "name", "email", "profile_photo_url", "extension"]);
const groups = createTableStore<MemberGroup>("member_groups", ["name", "member_user_ids"]);
const deskPhones = createTableStore<DeskPhone>("desk_phones", ["label", "enabled"]);

export interface Directory extends TargetDirectory {
  members: Array<{ id: string; name: string | null; email: string | null; photoUrl: string | null; extension: string | null }>;
  groups: Array<{ id: string; name: string; memberCount: number }>;
  deskPhones: Array<{ id: string; label: string; enabled: boolean }>;
}

export function useTeamDirectory(): Directory {
  const u = useTableStore(teamUsers).records;
  const g = useTableStore(groups).records;
  const d = useTableStore(deskPhones).records;
  return useMemo(() => {
    const members = u
      .map((m) => ({ id: m.userId, name: m.name ?? null, email: m.email ?? null, photoUrl: m.profilePhotoUrl ?? null, extension: m.extension?.trim() || null }))
      .sort((a, b) => (a.name ?? a.email ?? "").localeCompare(b.name ?? b.email ?? ""));
    const groupList = g.map((x) => {
      const ids = decodeJson(x.memberUserIds);
      return { id: x.serverId, name: x.name ?? "", memberCount: Array.isArray(ids) ? ids.length : 0 };
    });
    const phones = d.map((x) => ({ id: x.serverId, label: x.label ?? "", enabled: x.enabled !== false }));
    const byId = <T extends { id: string }>(list: T[]) => new Map(list.map((x) => [x.id, x]));
    const [mm, gm, dm] = [byId(members), byId(groupList), byId(phones)];
    return {
      members,
      groups: groupList,
      deskPhones: phones,
      member: (id) => mm.get(id) ?? null,
      group: (id) => gm.get(id) ?? null,
      deskPhone: (id) => dm.get(id) ?? null,
    };
  }, [u, g, d]);
}
