import { useEffect } from "react";
import { useStore } from "zustand";
import { activeNumberStore, drawerStore, sidebarCollapseStore } from "../../../lib/home";
import { openSettings, registerSettingsOpener, settingsDialogStore } from "../../../lib/settings";
import { TooltipProvider } from "../../../ui/foundations/Tooltip";
import { useGlobalShortcut } from "../../../ui/foundations/useGlobalShortcut";
import { useIsNarrow } from "../../../ui/foundations/useIsNarrow";
import { displayNumber } from "../../../lib/phone/phoneNumbers";
import { useActiveNumberFallback } from "../hooks/useInboxes";
import { useSidebarData } from "../hooks/useSidebarData";
import type { HomeSlots } from "../slots";
import { MainPane } from "./MainPane";
import { SidePanel } from "./SidePanel";
import { MobileDrawer, WideSidebar } from "./Sidebar";

/** The title of the phone inbox: the active number's name, else its number. */
function useNumberTitle(numbers: ReturnType<typeof useSidebarData>["numbers"]): string {
  const activeId = useStore(activeNumberStore, (s) => s.activeNumberId);
  const active = numbers.find((n) => n.serverId === activeId);
  if (!active) return "Inbox";
  return active.name?.trim() || displayNumber(active.phoneNumber);
}

/**
 * The signed-in home: banners on top; then the sidebar (a drawer on narrow
 * screens), the main pane the navigation chooses and the side panel; and the
 * global pieces laid over it.
 */
export function HomeFrame({ slots }: { slots: HomeSlots }) {
  const narrow = useIsNarrow();
  const data = useSidebarData();
  const numberTitle = useNumberTitle(data.numbers);
  useActiveNumberFallback(data);

  // The settings dialog opens through this frame; mod+, opens it where it was left.
  useEffect(() => {
    return registerSettingsOpener((tab, intent, trail) => settingsDialogStore.getState().openAt(tab, intent, trail));
  }, []);
  useGlobalShortcut("mod+,", () => openSettings());
  useGlobalShortcut("mod+\\", () => {
    if (narrow) drawerStore.getState().setOpen(!drawerStore.getState().open);
    else sidebarCollapseStore.getState().toggle();
  });

  return (
    <TooltipProvider>
      <div className="flex h-dvh flex-col overflow-hidden bg-canvas text-fg" data-home="">
        {slots.banners}
        <div className="flex min-h-0 flex-1">
          {narrow ? <MobileDrawer data={data} slots={slots} /> : <WideSidebar data={data} slots={slots} />}
          <main className="flex min-h-0 min-w-0 flex-1 flex-col bg-surface">
            <MainPane panes={slots.panes} numberTitle={numberTitle} />
          </main>
          <SidePanel />
        </div>
        {slots.globals}
        {slots.callWindow}
      </div>
    </TooltipProvider>
  );
}
