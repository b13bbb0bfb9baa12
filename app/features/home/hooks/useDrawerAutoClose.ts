import { useEffect, type RefObject } from "react";
import { activeNumberStore, drawerStore, homeNavStore, sidePanelStore, type HomeNavFields } from "../../../lib/home";

const navKey = (s: HomeNavFields) =>
  [s.context, s.selectedUserId, s.selectedQueueId, s.selectedAssignmentView, s.selectedWhatsappConversationId].join("\u0000");

/**
 * The drawer closes itself when the navigation changes (context, teammate,
 * queue, assignment view or WhatsApp conversation), when the active number
 * changes (not when the first one is chosen as the numbers load), when the side panel shows new content, and when focus moves into
 * another dialog.
 */
export function useDrawerAutoClose(drawerRef: RefObject<HTMLElement | null>): void {
  useEffect(() => {
    const close = () => {
      if (drawerStore.getState().open) drawerStore.getState().setOpen(false);
    };
    const offNav = homeNavStore.subscribe((s, prev) => {
      if (navKey(s) !== navKey(prev)) close();
    });
    const offNumber = activeNumberStore.subscribe((s, prev) => {
      // The first number chosen once the numbers load is not the user moving on.
      if (s.activeNumberId !== prev.activeNumberId && prev.activeNumberId !== null) close();
    });
    const offPanel = sidePanelStore.subscribe((s, prev) => {
      if (s.open && s.content !== prev.content) close();
    });
    const onFocus = (event: FocusEvent) => {
      const target = event.target as Element | null;
      if (target?.closest?.("[data-drawer]")) return;
      const dialog = target?.closest?.('[role="dialog"],[role="alertdialog"],[role="menu"]');
      if (!dialog || !drawerStore.getState().open) return;
      if (drawerRef.current?.contains(dialog) || dialog.contains(drawerRef.current)) return;
      // A menu opened from inside the drawer is part of it.
      if (dialog.getAttribute("role") === "menu") return;
      close();
    };
    document.addEventListener("focusin", onFocus);
    return () => {
      offNav();
      offNumber();
      offPanel();
      document.removeEventListener("focusin", onFocus);
    };
  }, [drawerRef]);
}
