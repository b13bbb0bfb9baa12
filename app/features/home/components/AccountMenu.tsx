import type { ReactElement } from "react";
import { usePauseCalls } from "../../../lib/profile";
import { openSettings } from "../../../lib/settings";
import { dndOptions } from "../../../lib/profile/doNotDisturb";
import { Menu, MenuCheckboxItem, MenuItem, MenuSeparator, Submenu } from "../../../ui/foundations/Menu";
import { formatShortcut } from "../../../ui/foundations/shortcut";
import { error as toastError, success as toastSuccess } from "../../../ui/foundations/toastStore";
import { Icon } from "../../../ui/icons/Icon";
import { useInvitesAllowed } from "../hooks/useInvitesAllowed";
import { logOut } from "../logOut";

const notify = { success: (m: string) => toastSuccess(m), error: (m: string) => toastError(m) };

/** The account menu: settings, invitations, pausing calls, the e-mail and logging out. */
export function AccountMenu({ trigger, email, side = "bottom" }: { trigger: ReactElement; email: string | null; side?: "bottom" | "right" }) {
  const invites = useInvitesAllowed();
  const pause = usePauseCalls(notify);
  return (
    <Menu trigger={trigger} side={side} align="start" width="wide">
      <MenuItem icon={<Icon name="settings" size={16} />} onSelect={() => openSettings()}>
        <span className="flex items-center justify-between gap-2">
          Settings <kbd className="font-sans text-[12px] text-fg-subtle">{formatShortcut("mod+,")}</kbd>
        </span>
      </MenuItem>
      {invites && (
        <MenuItem icon={<Icon name="plus" size={16} />} onSelect={() => openSettings("team", "invite-teammate")}>
          Invite members
        </MenuItem>
      )}
      <Submenu label="Do not disturb" icon={<Icon name="moon" size={16} />} detail={pause.label}>
        {dndOptions.map((option) => (
          <MenuCheckboxItem key={option.actionKey} checked={pause.choice === option.actionKey} onCheckedChange={() => void pause.choose(option.actionKey)}>
            {option.label}
          </MenuCheckboxItem>
        ))}
      </Submenu>
      <MenuSeparator />
      {email && <p className="truncate px-2 pt-1.5 pb-1 text-[12px] leading-[16px] text-fg-muted">{email}</p>}
      <MenuItem icon={<Icon name="logout" size={16} />} onSelect={logOut}>
        Log out
      </MenuItem>
    </Menu>
  );
}
