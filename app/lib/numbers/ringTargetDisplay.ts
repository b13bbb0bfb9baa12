// How a ring target is shown: title, subtitle and picture.
import { displayNumber } from "../phone/phoneNumbers";
import type { RingTarget } from "./numberDetail";

export interface TargetDirectory {
  member(userId: string): { name: string | null; email: string | null; photoUrl: string | null } | null;
  group(groupId: string): { name: string | null; memberCount: number } | null;
  deskPhone(deviceId: string): { label: string | null; enabled: boolean } | null;
}

export interface TargetDisplay {
  title: string;
  subtitle: string | null;
  picture: { kind: "avatar"; name: string | null; email: string | null; photoUrl: string | null } | { kind: "icon"; icon: "group" | "phone" | "deskPhone" };
}

export function ringTargetDisplay(target: RingTarget, dir: TargetDirectory): TargetDisplay {
  switch (target.kind) {
    case "user": {
      const m = dir.member(target.user_id);
      return {
        title: m?.name?.trim() || m?.email || "Unknown user",
        subtitle: null,
        picture: { kind: "avatar", name: m?.name ?? null, email: m?.email ?? null, photoUrl: m?.photoUrl ?? null },
      };
    }
    case "member_group": {
      const g = dir.group(target.member_group_id);
      const n = g?.memberCount ?? 0;
      return { title: g?.name?.trim() || "Group", subtitle: `${n} ${n === 1 ? "member" : "members"}`, picture: { kind: "icon", icon: "group" } };
    }
    case "pstn":
      return { title: displayNumber(target.pstn_number) || target.pstn_number, subtitle: "Phone number", picture: { kind: "icon", icon: "phone" } };
    case "desk_phone": {
      const d = dir.deskPhone(target.sip_device_id);
      return {
        title: d?.label?.trim() || "Desk phone",
        subtitle: d && !d.enabled ? "Desk phone · disabled" : "Desk phone",
        picture: { kind: "icon", icon: "deskPhone" },
      };
    }
  }
}

export const RING_TIMEOUTS: ReadonlyArray<{ value: number | null; label: string }> = [
  { value: null, label: "Default" },
  { value: 15, label: "15 seconds" },
  { value: 20, label: "20 seconds" },
  { value: 30, label: "30 seconds" },
  { value: 45, label: "45 seconds" },
  { value: 60, label: "1 minute" },
];
