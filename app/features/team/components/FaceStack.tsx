// Up to four member avatars with "+{rest}" (the rest's names in a tooltip), or the empty text.
import { Avatar } from "../../../ui/foundations/Avatar";
import { Tooltip } from "../../../ui/foundations/Tooltip";
import type { TeamMember } from "../model/members";

export function FaceStack({ people, empty = "—" }: { people: readonly TeamMember[]; empty?: string }) {
  if (people.length === 0) return <span className="text-fg-muted">{empty}</span>;
  const shown = people.slice(0, 4);
  const rest = people.slice(4);
  return (
    <span className="flex items-center -space-x-1.5">
      {shown.map((p) => (
        <Tooltip key={p.id} label={p.name}>
          <span className="inline-flex rounded-full ring-2 ring-raised">
            <Avatar name={p.name} email={p.email} photoUrl={p.photoUrl} teammate size={24} />
          </span>
        </Tooltip>
      ))}
      {rest.length > 0 && (
        <Tooltip label={rest.map((p) => p.name).join(", ")}>
          <span className="inline-flex h-6 min-w-6 items-center justify-center rounded-full bg-sunken px-1 text-[11px] font-medium text-fg-muted ring-2 ring-raised">+{rest.length}</span>
        </Tooltip>
      )}
    </span>
  );
}
