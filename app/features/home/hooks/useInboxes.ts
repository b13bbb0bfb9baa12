import { useEffect, useMemo } from "react";
import { useStore } from "zustand";
import { useFlag } from "../../../lib/flags";
import { activeNumberFallback, activeNumberStore, availableInboxes, shownInboxes, shownInboxesStore } from "../../../lib/home";
import { displayNumber } from "../../../lib/phone/phoneNumbers";
import type { SidebarData } from "./useSidebarData";

/** The Inboxes section's entries and whether it is still loading. */
export function useInboxes(data: SidebarData) {
  const whatsappOn = useFlag("enable_whatsapp_web");
  const saved = useStore(shownInboxesStore, (s) => s.saved);
  const activeNumberId = useStore(activeNumberStore, (s) => s.activeNumberId);
  const available = useMemo(
    () =>
      availableInboxes(
        data.numbers.map((n) => ({ serverId: n.serverId, phoneNumber: n.phoneNumber, name: n.name ?? null, emoji: n.emoji ?? null, channel: n.channel ?? null })),
        data.senders.map((s) => ({ serverId: s.serverId, e164: s.e164, displayName: s.displayName ?? null })),
        whatsappOn,
        displayNumber,
      ),
    [data.numbers, data.senders, whatsappOn],
  );
  const memberCount = data.members.length;
  const shown = useMemo(() => shownInboxes(available, saved, memberCount), [available, saved, memberCount]);
  const loading = !data.membersLoaded || !data.numbersLoaded || (data.numbers.length === 0 && !data.catchUpDone);
  return { available, shown, loading, saved, memberCount, activeNumberId };
}

/**
 * When the shown numbers lack the active number, the first shown number
 * becomes active. The frame runs this whether or not a sidebar is on screen.
 */
export function useActiveNumberFallback(data: SidebarData): void {
  const { loading, shown, activeNumberId } = useInboxes(data);
  useEffect(() => {
    if (loading) return;
    const next = activeNumberFallback(shown, activeNumberId);
    if (next !== activeNumberId) activeNumberStore.getState().setActiveNumberId(next);
  }, [loading, shown, activeNumberId]);
}
