// Overlapping member avatars (eight at most, then "+n"), each named in a tooltip.
import type { ReactNode } from "react";
import { Avatar } from "../../../ui/foundations/Avatar";
import { Tooltip } from "../../../ui/foundations/Tooltip";

export interface Face {
  id: string;
  name: string | null;
  email: string | null;
  photoUrl: string | null;
}

export const MAX_FACES = 8;

export function MemberFaces({ faces, size = 24 }: { faces: readonly Face[]; size?: number }) {
  const shown = faces.slice(0, MAX_FACES);
  const more = faces.length - shown.length;
  if (shown.length === 0) return null;
  return (
    <span className="flex items-center -space-x-1.5" data-member-faces="">
      {shown.map((f) => (
        <Tooltip key={f.id} label={f.name?.trim() || f.email || "Member"}>
          <span className="inline-flex rounded-full ring-2 ring-surface">
            <Avatar name={f.name} email={f.email} photoUrl={f.photoUrl} teammate size={size} />
          </span>
        </Tooltip>
      ))}
      {more > 0 && <span className="flex h-6 min-w-6 items-center justify-center rounded-full bg-sunken px-1 text-[11px] font-medium text-fg-muted ring-2 ring-surface">+{more}</span>}
    </span>
  );
}

/** The faces and a button beside them. */
export function MembersControl({ faces, onManage }: { faces: readonly Face[]; onManage: () => void }): ReactNode {
  return (
    <span className="flex items-center gap-2">
      <MemberFaces faces={faces} />
      <button type="button" onClick={onManage} className="inline-flex h-8 items-center rounded-md border border-line-strong bg-surface px-2.5 text-[13px] hover:bg-hover">
        {faces.length === 0 ? "Add members" : "Manage members"}
      </button>
    </span>
  );
}
