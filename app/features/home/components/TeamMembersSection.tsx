import { useEffect, type RefObject } from "react";
import { useStore } from "zustand";
import { homeNavStore, rowCountsStore, SIDEBAR_SLOTS, teamPlaceholderCount } from "../../../lib/home";
import { openSettings } from "../../../lib/settings";
import { Icon } from "../../../ui/icons/Icon";
import { useInvitesAllowed } from "../hooks/useInvitesAllowed";
import type { SidebarData } from "../hooks/useSidebarData";
import { useTeamSlots } from "../hooks/useTeamSlots";
import { MemberFace } from "./MemberFace";
import { MoreTeammates } from "./MoreTeammates";
import { Placeholders, SidebarRow, SidebarSection } from "./SidebarSection";

interface TeamMembersSectionProps {
  data: SidebarData;
  scrollRef: RefObject<HTMLElement | null>;
  inboxesRef: RefObject<HTMLElement | null>;
}

export function TeamMembersSection({ data, scrollRef, inboxesRef }: TeamMembersSectionProps) {
  const invites = useInvitesAllowed();
  const slots = useTeamSlots(scrollRef, inboxesRef, SIDEBAR_SLOTS);
  const remembered = useStore(rowCountsStore, (s) => s.counts.team);
  const context = useStore(homeNavStore, (s) => s.context);
  const selectedUserId = useStore(homeNavStore, (s) => s.selectedUserId);
  const members = data.members;
  const inviteRow = invites && members.length <= 1;
  const rows = members.slice(0, slots);
  const rest = members.slice(slots);

  useEffect(() => {
    if (data.membersLoaded) rowCountsStore.getState().remember("team", teamPlaceholderCount(members.length, slots, inviteRow));
  }, [data.membersLoaded, members.length, slots, inviteRow]);

  const invite = () => openSettings("team", "invite-teammate");
  return (
    <SidebarSection id="team" title="Team members" addAction={invites ? { label: "Invite teammate", onSelect: invite } : null}>
      {!data.membersLoaded ? (
        <Placeholders count={remembered} />
      ) : (
        <div className="flex flex-col gap-0.5">
          {rows.map((m) =>
            m.isSelf ? (
              <SidebarRow key={m.userId} icon={<MemberFace member={m} />} label={`${m.name || m.email} [You]`} />
            ) : (
              <SidebarRow
                key={m.userId}
                icon={<MemberFace member={m} />}
                label={m.name || m.email}
                selected={context === "team" && selectedUserId === m.userId}
                onSelect={() => homeNavStore.getState().openTeamConversation(m.userId)}
              />
            ),
          )}
          {rest.length > 0 && (
            <MoreTeammates
              members={rest}
              trigger={(open) => <SidebarRow icon={<Icon name="moreHorizontal" size={16} />} label="More" detail={String(rest.length)} onSelect={open} />}
            />
          )}
          {inviteRow && <SidebarRow icon={<Icon name="plus" size={16} />} label="Invite your team" onSelect={invite} />}
        </div>
      )}
    </SidebarSection>
  );
}
