import { useStore } from "zustand";
import { homeNavStore } from "../../../lib/home";
import { cn } from "../../../ui/foundations/cn";
import { Icon } from "../../../ui/icons/Icon";
import { useViewCounts } from "../hooks/useViewCounts";

/** The sidebar's "Views" rows: each opens its assignment view. */
export function ViewsSection() {
  const counts = useViewCounts();
  const nav = useStore(homeNavStore);
  const rows = [
    { view: "mine" as const, label: "Assigned to me", icon: "person" as const, count: counts.mine },
    { view: "unassigned" as const, label: "Unassigned", icon: "group" as const, count: counts.unassigned },
  ];
  return (
    <>
      {rows.map((row) => {
        const active = nav.context === "assigned" && nav.selectedAssignmentView === row.view;
        return (
          <button
            key={row.view}
            type="button"
            aria-current={active ? "page" : undefined}
            onClick={() => homeNavStore.getState().openAssignmentView(row.view)}
            className={cn("flex h-8 w-full items-center gap-2 rounded-md px-2 text-left text-[13px]", active ? "bg-selected font-medium text-fg" : "text-fg-muted hover:bg-hover hover:text-fg")}
          >
            <Icon name={row.icon} size={15} />
            <span className="min-w-0 flex-1 truncate">{row.label}</span>
            {row.count > 0 && <span className="text-[12px] text-fg-subtle tabular-nums">{row.count}</span>}
          </button>
        );
      })}
    </>
  );
}
