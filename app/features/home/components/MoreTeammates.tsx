import { useRef, useState, type ReactElement } from "react";
import { homeNavStore } from "../../../lib/home";
import { PlainButton } from "../../../ui/foundations/buttons";
import { FloatingPanel } from "../../../ui/foundations/FloatingPanel";
import { EmptyListLine } from "../../../ui/foundations/ListRow";
import { SearchField } from "../../../ui/foundations/SearchField";
import type { Member } from "../hooks/useSidebarData";
import { MemberFace } from "./MemberFace";

export function matchesMember(member: Member, query: string): boolean {
  const needle = query.trim().toLowerCase();
  return !needle || (member.name ?? "").toLowerCase().includes(needle) || member.email.toLowerCase().includes(needle);
}

/** The members that do not fit, behind "More": a searchable list. */
export function MoreTeammates({ members, trigger, placement = "right-start" }: { members: readonly Member[]; trigger: (open: () => void) => ReactElement; placement?: "right-start" | "bottom-start" }) {
  const [open, setOpen] = useState(false);
  const [query, setQuery] = useState("");
  const anchor = useRef<HTMLDivElement>(null);
  const shown = members.filter((m) => matchesMember(m, query));
  return (
    <div ref={anchor}>
      {trigger(() => setOpen((o) => !o))}
      <FloatingPanel open={open} anchorRef={anchor} width={260} placement={placement} onDismiss={() => setOpen(false)} label="More teammates">
        <div className="border-b border-line p-2">
          <SearchField value={query} onChange={setQuery} placeholder="Search teammates" size="sm" />
        </div>
        <div className="flex max-h-72 flex-col overflow-y-auto p-1">
          {shown.length === 0 ? (
            <EmptyListLine noun="teammates" />
          ) : (
            shown.map((m) => (
              <PlainButton
                key={m.userId}
                onClick={() => {
                  homeNavStore.getState().openTeamConversation(m.userId);
                  setOpen(false);
                }}
                className="flex h-9 items-center gap-2 rounded-md px-2 text-left text-[13px] hover:bg-hover"
              >
                <MemberFace member={m} />
                <span className="min-w-0 flex-1 truncate">{m.name || m.email}</span>
              </PlainButton>
            ))
          )}
        </div>
      </FloatingPanel>
    </div>
  );
}
