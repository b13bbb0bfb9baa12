import { useEffect, useRef } from "react";
import { useStore } from "zustand";
import { sidePanelStore, sidebarCollapseStore } from "../../../lib/home";
import { CloseButton } from "../../../ui/foundations/buttons";
import { cn } from "../../../ui/foundations/cn";
import { useMediaQuery } from "../../../ui/foundations/useMediaQuery";

export const PANEL_WIDTH = 520;
export const PANEL_MS = 300;
export const DOCK_QUERY = "(min-width: 1400px)";
/** Below this width a docked panel wants the sidebar's room. */
export const ROOMY_QUERY = "(min-width: 1770px)";

function PanelBody() {
  const content = useStore(sidePanelStore, (s) => s.content);
  if (!content) return null;
  return (
    <div className="flex h-full min-h-0 flex-col" data-panel={content.key}>
      <div className="flex h-14 shrink-0 items-center justify-between gap-2 border-b border-line px-4">
        <h2 className="truncate text-[15px] font-semibold">{content.title}</h2>
        <CloseButton size={28} label={`Close ${content.title}`} onClick={() => sidePanelStore.getState().closePanel()} />
      </div>
      <div className="flex min-h-0 flex-1 flex-col overflow-y-auto">{content.body}</div>
    </div>
  );
}

/**
 * The side panel: docked as an aside from 1400 px (its width animating
 * between 0 and 520 px), else a non-modal drawer from the right that
 * outside presses do not close.
 */
export function SidePanel() {
  const open = useStore(sidePanelStore, (s) => s.open);
  const hasContent = useStore(sidePanelStore, (s) => s.content !== null);
  const docked = useMediaQuery(DOCK_QUERY);
  const roomy = useMediaQuery(ROOMY_QUERY);
  const ref = useRef<HTMLElement>(null);

  // While open and docked below 1770 px the panel wants the sidebar's room.
  const wantsRoom = open && docked && !roomy;
  useEffect(() => {
    sidebarCollapseStore.getState().setPanelWantsRoom(wantsRoom);
  }, [wantsRoom]);

  // The content stays mounted until the closing animation has finished.
  useEffect(() => {
    if (open) return;
    const timer = setTimeout(() => sidePanelStore.getState().clearContent(), PANEL_MS);
    return () => clearTimeout(timer);
  }, [open]);

  if (docked) {
    return (
      <aside
        ref={ref}
        aria-label="Side panel"
        aria-hidden={!open}
        inert={!open}
        className="h-full shrink-0 overflow-hidden border-line bg-surface transition-[width] ease-out data-[open]:border-l"
        data-open={open || undefined}
        style={{ width: open ? PANEL_WIDTH : 0, transitionDuration: `${PANEL_MS}ms` }}
      >
        <div className="h-full" style={{ width: PANEL_WIDTH }}>
          {hasContent && <PanelBody />}
        </div>
      </aside>
    );
  }
  return (
    <aside
      ref={ref}
      role="dialog"
      aria-modal="false"
      aria-label="Side panel"
      aria-hidden={!open}
        inert={!open}
      className={cn(
        "fixed inset-y-0 right-0 z-[45] w-full border-l border-line bg-surface shadow-pop transition-transform ease-out sm:w-[520px]",
        open ? "visible translate-x-0" : "invisible translate-x-full transition-[transform,visibility]",
      )}
      style={{ transitionDuration: `${PANEL_MS}ms` }}
      data-open={open || undefined}
    >
      {hasContent && <PanelBody />}
    </aside>
  );
}
