import type { ReactNode } from "react";
import { useStore } from "zustand";
import { drawerStore } from "../../../lib/home";
import { PlainButton } from "../../../ui/foundations/buttons";
import { cn } from "../../../ui/foundations/cn";
import { Tooltip } from "../../../ui/foundations/Tooltip";
import { useIsNarrow } from "../../../ui/foundations/useIsNarrow";
import { Icon } from "../../../ui/icons/Icon";

/** Opens the sidebar's drawer; only narrow screens have it in the pane headers. */
export function OpenSidebarButton() {
  const narrow = useIsNarrow();
  const open = useStore(drawerStore, (s) => s.open);
  if (!narrow) return null;
  return (
    <Tooltip label={open ? "Close sidebar" : "Open sidebar"} shortcut="mod+\">
      <PlainButton
        aria-label={open ? "Close sidebar" : "Open sidebar"}
        data-drawer-toggle=""
        onClick={() => drawerStore.getState().setOpen(!open)}
        className="flex size-8 shrink-0 items-center justify-center rounded-md text-fg-muted hover:bg-hover hover:text-fg"
      >
        <Icon name="sidebar" size={18} />
      </PlainButton>
    </Tooltip>
  );
}

export function PaneHeader({ title, children, className }: { title: ReactNode; children?: ReactNode; className?: string }) {
  return (
    <header className={cn("flex h-14 shrink-0 items-center gap-2 border-b border-line bg-surface/90 px-3 backdrop-blur sm:px-4", className)}>
      <OpenSidebarButton />
      <h1 className="min-w-0 flex-1 truncate text-[15px] leading-[20px] font-semibold">{title}</h1>
      {children}
    </header>
  );
}

/** A pane that has no tabs: its header and its content. */
export function SimplePane({ title, children }: { title: ReactNode; children: ReactNode }) {
  return (
    <div className="flex h-full min-h-0 min-w-0 flex-1 flex-col">
      <PaneHeader title={title} />
      <div className="flex min-h-0 flex-1 flex-col overflow-hidden">{children}</div>
    </div>
  );
}
