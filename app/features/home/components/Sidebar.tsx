import { Dialog } from "@base-ui/react/dialog";
import { useRef } from "react";
import { useStore } from "zustand";
import { drawerStore, sidebarCollapseStore } from "../../../lib/home";
import { PlainButton } from "../../../ui/foundations/buttons";
import { Tooltip } from "../../../ui/foundations/Tooltip";
import { Icon } from "../../../ui/icons/Icon";
import { useDrawerAutoClose } from "../hooks/useDrawerAutoClose";
import type { SidebarData } from "../hooks/useSidebarData";
import type { HomeSlots } from "../slots";
import { SidebarContent } from "./SidebarContent";
import { SidebarRail } from "./SidebarRail";

export const SIDEBAR_WIDTH = 384;
export const RAIL_WIDTH = 56;

function CollapseToggle({ collapsed }: { collapsed: boolean }) {
  const label = collapsed ? "Open sidebar" : "Close sidebar";
  return (
    <Tooltip label={label} shortcut="mod+\" side="right">
      <PlainButton
        aria-label={label}
        aria-expanded={!collapsed}
        onClick={() => sidebarCollapseStore.getState().toggle()}
        className="flex size-8 shrink-0 items-center justify-center rounded-md text-fg-muted hover:bg-hover hover:text-fg"
      >
        <Icon name="sidebar" size={18} />
      </PlainButton>
    </Tooltip>
  );
}

/** The sidebar on wide screens: 384 px, or the 56 px rail when collapsed. */
export function WideSidebar({ data, slots }: { data: SidebarData; slots: HomeSlots }) {
  const collapsed = useStore(sidebarCollapseStore, (s) => s.collapsed);
  return (
    <div
      data-sidebar=""
      data-collapsed={collapsed || undefined}
      className="h-full shrink-0 overflow-hidden border-r border-line bg-canvas transition-[width] duration-200 ease-out"
      style={{ width: collapsed ? RAIL_WIDTH : SIDEBAR_WIDTH }}
    >
      {collapsed ? (
        <SidebarRail data={data} slots={slots} toggle={<CollapseToggle collapsed />} />
      ) : (
        <div className="h-full" style={{ width: SIDEBAR_WIDTH }}>
          <SidebarContent data={data} slots={slots} toggle={<CollapseToggle collapsed={false} />} />
        </div>
      )}
    </div>
  );
}

/** The sidebar on narrow screens: a modal drawer from the left over a scrim. */
export function MobileDrawer({ data, slots }: { data: SidebarData; slots: HomeSlots }) {
  const open = useStore(drawerStore, (s) => s.open);
  const ref = useRef<HTMLDivElement>(null);
  useDrawerAutoClose(ref);
  return (
    <Dialog.Root
      open={open}
      onOpenChange={(next, details) => {
        // The press on a pane header's toggle that opened the drawer is not an outside press that closes it.
        const target = (details?.event as Event | undefined)?.target as Element | null | undefined;
        if (!next && target?.closest?.("[data-drawer-toggle]")) return;
        drawerStore.getState().setOpen(next);
      }}
    >
      <Dialog.Portal>
        <Dialog.Backdrop className="fixed inset-0 z-40 bg-black/40 transition-opacity duration-200 data-[ending-style]:opacity-0 data-[starting-style]:opacity-0" />
        <Dialog.Popup
          ref={ref}
          data-drawer=""
          aria-label="Sidebar"
          className="fixed inset-y-0 left-0 z-50 flex w-[min(88%,24rem)] flex-col bg-canvas text-fg shadow-pop outline-none transition-transform duration-200 ease-out data-[ending-style]:-translate-x-full data-[starting-style]:-translate-x-full"
        >
          <SidebarContent
            data={data}
            slots={slots}
            toggle={
              <PlainButton
                aria-label="Close sidebar"
                onClick={() => drawerStore.getState().setOpen(false)}
                className="flex size-8 items-center justify-center rounded-md text-fg-muted hover:bg-hover hover:text-fg"
              >
                <Icon name="sidebar" size={18} />
              </PlainButton>
            }
          />
        </Dialog.Popup>
      </Dialog.Portal>
    </Dialog.Root>
  );
}
