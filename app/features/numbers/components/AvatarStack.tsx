import type { ReactNode } from "react";
import { Avatar } from "../../../ui/foundations/Avatar";
import { Icon } from "../../../ui/icons/Icon";

export interface StackFace {
  key: string;
  name?: string | null;
  email?: string | null;
  photoUrl?: string | null;
  icon?: "group" | "phone" | "deskPhone";
}

/** Overlapping faces (up to `max`, then "+N") and a label; the whole stack is one button. */
export function AvatarStack({ faces, max, label, onClick }: { faces: readonly StackFace[]; max: number; label: ReactNode; onClick: () => void }) {
  const shown = faces.slice(0, max);
  const more = faces.length - shown.length;
  return (
    <button type="button" onClick={onClick} className="inline-flex h-8 items-center gap-2 rounded-md border border-line-strong bg-surface pr-2.5 pl-1.5 text-[13px] hover:bg-hover">
      {shown.length > 0 && (
        <span className="flex items-center -space-x-1.5">
          {shown.map((f) =>
            f.icon ? (
              <span key={f.key} className="flex size-6 items-center justify-center rounded-full bg-sunken text-fg-muted ring-2 ring-surface">
                <Icon name={f.icon} size={13} />
              </span>
            ) : (
              <Avatar key={f.key} name={f.name} email={f.email} photoUrl={f.photoUrl} teammate size={24} className="ring-2 ring-surface" />
            ),
          )}
          {more > 0 && <span className="flex h-6 min-w-6 items-center justify-center rounded-full bg-sunken px-1 text-[11px] font-medium text-fg-muted ring-2 ring-surface">+{more}</span>}
        </span>
      )}
      <span>{label}</span>
    </button>
  );
}
