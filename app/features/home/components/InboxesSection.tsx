import { forwardRef, useEffect, useState } from "react";
import { useStore } from "zustand";
import { useFlag } from "../../../lib/flags";
import { activeNumberStore, homeNavStore, rowCountsStore, type InboxEntry } from "../../../lib/home";
import { usePermissions } from "../../../lib/profile";
import { openSettings } from "../../../lib/settings";
import type { useInboxes } from "../hooks/useInboxes";
import { InboxIcon } from "./InboxIcon";
import { ModifyViewDialog } from "./ModifyViewDialog";
import { Placeholders, SidebarRow, SidebarSection } from "./SidebarSection";

type Inboxes = ReturnType<typeof useInboxes>;

export function selectInbox(entry: InboxEntry): void {
  const nav = homeNavStore.getState();
  if (entry.kind === "team_chat") nav.openTeam();
  else if (entry.kind === "whatsapp") nav.openWhatsapp();
  else {
    activeNumberStore.getState().setActiveNumberId(entry.serverId);
    nav.openNumber();
  }
}

export function useInboxSelected() {
  const context = useStore(homeNavStore, (s) => s.context);
  const activeNumberId = useStore(activeNumberStore, (s) => s.activeNumberId);
  return (entry: InboxEntry) =>
    entry.kind === "team_chat" ? context === "team" : entry.kind === "whatsapp" ? context === "whatsapp" : context === "number" && entry.serverId === activeNumberId;
}

/** The Inboxes section: the shown numbers, senders and the team chat. */
export const InboxesSection = forwardRef<HTMLDivElement, { inboxes: Inboxes }>(function InboxesSection({ inboxes }, ref) {
  const [modifying, setModifying] = useState(false);
  const remembered = useStore(rowCountsStore, (s) => s.counts.inboxes);
  const purchasing = useFlag("enable_number_purchasing");
  const { canManageNumbers } = usePermissions();
  const isSelected = useInboxSelected();

  // Once loaded, the number of rows shown is what the next start shows while loading.
  useEffect(() => {
    if (!inboxes.loading) rowCountsStore.getState().remember("inboxes", inboxes.shown.length);
  }, [inboxes.loading, inboxes.shown.length]);

  return (
    <div ref={ref}>
      <SidebarSection
        id="numbers"
        title="Inboxes"
        onModifyView={() => setModifying(true)}
        addAction={purchasing && canManageNumbers ? { label: "Buy number", onSelect: () => openSettings("numbers", "buy-number") } : null}
      >
        {inboxes.loading ? (
          <Placeholders count={remembered} />
        ) : (
          <div className="flex flex-col gap-0.5">
            {inboxes.shown.map((entry) => (
              <SidebarRow
                key={entry.serverId}
                icon={<InboxIcon entry={entry} />}
                label={entry.name}
                detail={entry.number}
                selected={isSelected(entry)}
                onSelect={() => selectInbox(entry)}
              />
            ))}
          </div>
        )}
      </SidebarSection>
      <ModifyViewDialog open={modifying} onOpenChange={setModifying} shown={inboxes.shown} available={inboxes.available} memberCount={inboxes.memberCount} />
    </div>
  );
});
