import { useIsOnline } from "../../../lib/presence";
import { Avatar } from "../../../ui/foundations/Avatar";
import type { Member } from "../hooks/useSidebarData";

/** A member's avatar with the presence dot: green for the user and for members on line, grey otherwise. */
export function MemberFace({ member, size = 20 }: { member: Member; size?: number }) {
  const online = useIsOnline(member.isSelf ? null : member.userId) || member.isSelf;
  return (
    <span className="relative inline-flex shrink-0">
      <Avatar name={member.name} email={member.email} photoUrl={member.photoUrl} teammate size={size} />
      <span
        aria-label={online ? "Online" : "Offline"}
        role="img"
        data-online={online || undefined}
        className={`absolute -right-0.5 -bottom-0.5 size-2.5 rounded-full border-2 border-surface ${online ? "bg-emerald-500" : "bg-neutral-400"}`}
      />
    </span>
  );
}
