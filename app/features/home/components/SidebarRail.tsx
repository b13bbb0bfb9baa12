import { useRef, type ReactNode } from "react";
import { useStore } from "zustand";
import { useFlag } from "../../../lib/flags";
import { homeNavStore, RAIL_SLOTS } from "../../../lib/home";
import { openSettings } from "../../../lib/settings";
import { Avatar } from "../../../ui/foundations/Avatar";
import { PlainButton } from "../../../ui/foundations/buttons";
import { NotBuiltControl } from "../../../ui/foundations/NotBuilt";
import { Tooltip } from "../../../ui/foundations/Tooltip";
import { Icon } from "../../../ui/icons/Icon";
import { useInboxes } from "../hooks/useInboxes";
import type { SidebarData } from "../hooks/useSidebarData";
import { useTeamSlots } from "../hooks/useTeamSlots";
import { logOut } from "../logOut";
import type { HomeSlots } from "../slots";
import { AccountMenu } from "./AccountMenu";
import { useAccount } from "./AccountRow";
import { InboxIcon } from "./InboxIcon";
import { selectInbox, useInboxSelected } from "./InboxesSection";
import { useMainNavItems } from "./MainNav";
import { MemberFace } from "./MemberFace";
import { MoreTeammates } from "./MoreTeammates";

const railButton = (selected = false) =>
  `flex size-9 items-center justify-center rounded-md ${selected ? "bg-selected text-fg" : "text-fg-muted hover:bg-hover hover:text-fg"}`;

function RailButton({ label, shortcut, selected, onClick, children }: { label: string; shortcut?: string; selected?: boolean; onClick?: () => void; children: ReactNode }) {
  const button = (
    <PlainButton aria-label={label} className={railButton(selected)} onClick={onClick} aria-current={selected ? "page" : undefined}>
      {children}
    </PlainButton>
  );
  if (!onClick) return <NotBuiltControl>{button}</NotBuiltControl>;
  return (
    <Tooltip label={label} shortcut={shortcut} side="right">
      {button}
    </Tooltip>
  );
}

const Divider = () => <div aria-hidden className="my-1 h-px w-8 shrink-0 bg-line" />;

/** The collapsed sidebar: the toggle, and with the rail flag the whole sidebar as icons. */
export function SidebarRail({ data, slots, toggle }: { data: SidebarData; slots: HomeSlots; toggle: ReactNode }) {
  const railOn = useFlag("enable_sidebar_rail_web");
  const account = useAccount(data);
  const items = useMainNavItems(slots.actions);
  const context = useStore(homeNavStore, (s) => s.context);
  const inboxes = useInboxes(data);
  const isSelected = useInboxSelected();
  const scrollRef = useRef<HTMLDivElement>(null);
  const inboxesRef = useRef<HTMLDivElement>(null);
  const slotsCount = useTeamSlots(scrollRef, inboxesRef, RAIL_SLOTS);
  const teammates = data.members.filter((m) => !m.isSelf);
  const faces = teammates.slice(0, slotsCount);
  const rest = teammates.slice(slotsCount);

  return (
    <div className="flex h-full w-14 flex-col items-center gap-1 py-2" data-rail="">
      {toggle}
      {railOn && (
        <>
          {!account.loading && (
            <AccountMenu
              side="right"
              email={account.email}
              trigger={
                <PlainButton aria-label="Account menu" className="mt-1 flex size-9 items-center justify-center rounded-md hover:bg-hover">
                  <Avatar name={data.self?.name} email={account.email} photoUrl={account.photoUrl} size={28} />
                </PlainButton>
              }
            />
          )}
          {items.map((item) => (
            <RailButton key={item.key} label={item.label} shortcut={item.shortcut} selected={item.selectedIn === context} onClick={item.onSelect}>
              <Icon name={item.icon} size={18} />
            </RailButton>
          ))}
          <Divider />
          <div ref={scrollRef} className="flex min-h-0 w-full flex-1 flex-col items-center gap-1 overflow-y-auto">
            <div ref={inboxesRef} className="flex flex-col items-center gap-1">
              {!inboxes.loading &&
                inboxes.shown.map((entry) => (
                  <RailButton key={entry.serverId} label={entry.name} selected={isSelected(entry)} onClick={() => selectInbox(entry)}>
                    <InboxIcon entry={entry} size={18} />
                  </RailButton>
                ))}
            </div>
            {data.membersLoaded &&
              faces.map((m) => (
                <RailButton key={m.userId} label={m.name || m.email} onClick={() => homeNavStore.getState().openTeamConversation(m.userId)}>
                  <MemberFace member={m} size={24} />
                </RailButton>
              ))}
            {rest.length > 0 && (
              <MoreTeammates
                members={rest}
                trigger={(open) => (
                  <RailButton label="More teammates" onClick={open}>
                    <Icon name="moreHorizontal" size={18} />
                  </RailButton>
                )}
              />
            )}
          </div>
          <Divider />
          <RailButton label="Settings" shortcut="mod+," onClick={() => openSettings()}>
            <Icon name="settings" size={18} />
          </RailButton>
          <RailButton label="Logout" onClick={logOut}>
            <Icon name="logout" size={18} />
          </RailButton>
        </>
      )}
    </div>
  );
}
