import type { ReactNode } from "react";
import { useStore } from "zustand";
import { useFlag } from "../../../lib/flags";
import { homeNavStore, type HomeContext } from "../../../lib/home";
import { usePermissions } from "../../../lib/profile";
import { NotBuiltControl } from "../../../ui/foundations/NotBuilt";
import type { GlyphName } from "../../../ui/icons/glyphs";
import { Icon } from "../../../ui/icons/Icon";
import type { HomeSlots } from "../slots";
import { SidebarRow } from "./SidebarSection";

export interface NavItem {
  key: string;
  label: string;
  icon: GlyphName;
  shortcut?: string;
  /** The context in which the item is selected. */
  selectedIn?: HomeContext;
  /** Absent: the screen is not built yet. */
  onSelect?: () => void;
  /** A count or mark at the row's right. */
  detail?: ReactNode;
}

/** The main navigation's items, with the flags and permissions that show them. */
export function useMainNavItems(actions: HomeSlots["actions"], activityBadge?: ReactNode): NavItem[] {
  const askOn = useFlag("enable_ask");
  const activityOn = useFlag("enable_activity_feed");
  const { canAsk, canViewAnalytics } = usePermissions();
  const nav = homeNavStore.getState();
  const items: NavItem[] = [{ key: "search", label: "Search", icon: "search", shortcut: "mod+k", onSelect: actions.search }];
  if (askOn && canAsk) items.push({ key: "ask", label: "Ask", icon: "sparkle", selectedIn: "ask", onSelect: nav.openAsk });
  if (activityOn) items.push({ key: "activity", label: "Activity", icon: "bell", onSelect: actions.activity, detail: actions.activity ? activityBadge : undefined });
  items.push({ key: "contacts", label: "Contacts", icon: "group", selectedIn: "contacts", onSelect: nav.openContacts });
  if (canViewAnalytics) items.push({ key: "analytics", label: "Analytics", icon: "chart", selectedIn: "analytics", onSelect: nav.openAnalytics });
  return items;
}

export function NotBuiltRow({ children }: { children: ReactNode }) {
  return <NotBuiltControl className="w-full">{<div className="w-full">{children}</div>}</NotBuiltControl>;
}

export function MainNav({ actions, activityBadge }: { actions: HomeSlots["actions"]; activityBadge?: ReactNode }) {
  const items = useMainNavItems(actions, activityBadge);
  const context = useStore(homeNavStore, (s) => s.context);
  return (
    <nav aria-label="Main" className="flex flex-col gap-0.5 px-2">
      {items.map((item) =>
        item.onSelect ? (
          <SidebarRow
            key={item.key}
            icon={<Icon name={item.icon} size={16} />}
            label={item.label}
            selected={item.selectedIn !== undefined && context === item.selectedIn}
            onSelect={item.onSelect}
            detail={item.detail}
            navKey={item.key}
          />
        ) : (
          <NotBuiltRow key={item.key}>
            <SidebarRow icon={<Icon name={item.icon} size={16} />} label={item.label} />
          </NotBuiltRow>
        ),
      )}
    </nav>
  );
}
