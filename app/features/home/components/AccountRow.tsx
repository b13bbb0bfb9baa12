import { useProfile } from "../../../lib/profile";
import { PlainButton } from "../../../ui/foundations/buttons";
import { Avatar } from "../../../ui/foundations/Avatar";
import { NotBuiltControl } from "../../../ui/foundations/NotBuilt";
import { Tooltip } from "../../../ui/foundations/Tooltip";
import { Icon } from "../../../ui/icons/Icon";
import type { SidebarData } from "../hooks/useSidebarData";
import type { HomeSlots } from "../slots";
import { AccountMenu } from "./AccountMenu";
import { CreateMenu } from "./CreateMenu";

/** What the account row shows: the member's name, else the e-mail, else "—". */
export function accountLabels(self: SidebarData["self"], profileEmail: string | null) {
  const email = self?.email || profileEmail || null;
  return { name: self?.name?.trim() || email || "—", email };
}

export function useAccount(data: SidebarData) {
  const profile = useProfile();
  const { name, email } = accountLabels(data.self, profile?.email ?? null);
  const photoUrl = profile?.profilePhotoUrl || data.self?.photoUrl || null;
  const loading = !data.membersLoaded || (data.self === null && data.members.length === 0);
  return { name, email, photoUrl, loading };
}

export function NewCallButton({ onNewCall }: { onNewCall?: () => void }) {
  const button = (
    <PlainButton aria-label="New call" onClick={onNewCall} className="flex size-8 items-center justify-center rounded-md text-fg-muted hover:bg-hover hover:text-fg">
      <Icon name="phone" size={17} />
    </PlainButton>
  );
  if (!onNewCall) return <NotBuiltControl>{button}</NotBuiltControl>;
  return (
    <Tooltip label="New call" shortcut="mod+d">
      {button}
    </Tooltip>
  );
}

export function AccountRow({ data, slots }: { data: SidebarData; slots: HomeSlots }) {
  const account = useAccount(data);
  return (
    <div className="flex h-12 items-center gap-1 px-2">
      {account.loading ? (
        <div aria-label="Loading account" role="status" className="flex flex-1 items-center gap-2 px-1">
          <span className="size-7 animate-pulse rounded-full bg-sunken" />
          <span className="flex flex-col gap-1">
            <span className="h-3 w-24 animate-pulse rounded bg-sunken" />
            <span className="h-2.5 w-32 animate-pulse rounded bg-sunken" />
          </span>
        </div>
      ) : (
        <AccountMenu
          email={account.email}
          trigger={
            <PlainButton className="flex min-w-0 flex-1 items-center gap-2 rounded-md px-1 py-1 text-left hover:bg-hover">
              <span className="sr-only">Account menu: </span>
              <Avatar name={data.self?.name} email={account.email} photoUrl={account.photoUrl} size={28} />
              <span className="flex min-w-0 flex-col">
                <span className="truncate text-[13px] leading-[18px] font-medium">{account.name}</span>
                {account.email && <span className="truncate text-[11px] leading-[14px] text-fg-muted">{account.email}</span>}
              </span>
            </PlainButton>
          }
        />
      )}
      <NewCallButton onNewCall={slots.actions.newCall} />
      <CreateMenu onCall={slots.actions.newCall} onMessage={slots.actions.newMessage} newContactPanel={slots.newContactPanel} />
    </div>
  );
}
