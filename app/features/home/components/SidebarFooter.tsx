import type { ReactNode } from "react";
import { APP_ENVIRONMENT, APP_VERSION } from "../../../lib/api";
import { openSettings } from "../../../lib/settings";
import { Tooltip } from "../../../ui/foundations/Tooltip";
import { Icon } from "../../../ui/icons/Icon";
import { logOut } from "../logOut";
import { SidebarRow } from "./SidebarSection";

export const versionLine = (version: string = APP_VERSION, environment: string = APP_ENVIRONMENT) => `Version ${version} · ${environment}`;

export function SidebarFooter({ statusRow }: { statusRow?: ReactNode }) {
  return (
    <footer className="flex shrink-0 flex-col gap-0.5 border-t border-line px-2 pt-2 pb-3">
      {statusRow}
      <Tooltip label="Settings" shortcut="mod+," side="right">
        <span className="block">
          <SidebarRow icon={<Icon name="settings" size={16} />} label="Settings" onSelect={() => openSettings()} />
        </span>
      </Tooltip>
      <SidebarRow icon={<Icon name="logout" size={16} />} label="Logout" onSelect={logOut} />
      <p className="px-2 pt-1 text-[11px] leading-[14px] text-fg-subtle">{versionLine()}</p>
    </footer>
  );
}
