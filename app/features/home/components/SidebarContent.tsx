import { useRef, type ReactNode } from "react";
import { useStore } from "zustand";
import { useFlag } from "../../../lib/flags";
import { sectionOrderStore, type SectionId } from "../../../lib/home";
import { useInboxes } from "../hooks/useInboxes";
import type { SidebarData } from "../hooks/useSidebarData";
import type { HomeSlots } from "../slots";
import { AccountRow } from "./AccountRow";
import { InboxesSection } from "./InboxesSection";
import { MainNav } from "./MainNav";
import { SidebarFooter } from "./SidebarFooter";
import { SidebarSection } from "./SidebarSection";
import { TeamMembersSection } from "./TeamMembersSection";

/** The expanded sidebar: account row, main navigation, the sections in the stored order, the footer. */
export function SidebarContent({ data, slots, toggle }: { data: SidebarData; slots: HomeSlots; toggle?: ReactNode }) {
  const order = useStore(sectionOrderStore, (s) => s.order);
  const viewsOn = useFlag("enable_conversation_assignment");
  const inboxes = useInboxes(data);
  const scrollRef = useRef<HTMLDivElement>(null);
  const inboxesRef = useRef<HTMLDivElement>(null);

  const section = (id: SectionId) => {
    switch (id) {
      case "numbers":
        return <InboxesSection key={id} ref={inboxesRef} inboxes={inboxes} />;
      case "views":
        return viewsOn ? (
          <SidebarSection key={id} id="views" title="Views">
            {slots.sections.views}
          </SidebarSection>
        ) : null;
      case "team":
        return <TeamMembersSection key={id} data={data} scrollRef={scrollRef} inboxesRef={inboxesRef} />;
      case "call_queues":
        return slots.sections.callQueues ? (
          <SidebarSection key={id} id="call_queues" title="Call queues">
            {slots.sections.callQueues}
          </SidebarSection>
        ) : null;
    }
  };

  return (
    <div className="flex h-full min-h-0 w-full flex-col">
      {toggle && <div className="flex h-10 shrink-0 items-center justify-end px-2">{toggle}</div>}
      <AccountRow data={data} slots={slots} />
      <MainNav actions={slots.actions} activityBadge={slots.activityBadge} />
      <div ref={scrollRef} className="mt-3 flex min-h-0 flex-1 flex-col gap-4 overflow-y-auto px-2 pb-3">
        {order.map(section)}
      </div>
      <SidebarFooter statusRow={slots.statusRow} />
    </div>
  );
}
