import type { ReactNode } from "react";
import type { HomeTab } from "../../../lib/home";
import { cn } from "../../../ui/foundations/cn";
import { SegmentedControl } from "../../../ui/foundations/SegmentedControl";
import { useIsNarrow } from "../../../ui/foundations/useIsNarrow";
import { PaneHeader } from "./PaneHeader";

interface TabbedPaneProps {
  title: ReactNode;
  tab: HomeTab;
  onTab: (tab: HomeTab) => void;
  all: ReactNode;
  calls: ReactNode;
  /** A thread is open: narrow screens hide the header then. */
  threadOpen: boolean;
  labels?: { all: string; calls: string };
}

/**
 * Both tab contents stay mounted (lists keep their place and live reads);
 * the one not chosen is hidden. The header floats above them.
 */
export function TabbedPane({ title, tab, onTab, all, calls, threadOpen, labels = { all: "All", calls: "Calls" } }: TabbedPaneProps) {
  const narrow = useIsNarrow();
  const headerHidden = narrow && threadOpen;
  return (
    <div className="relative flex h-full min-h-0 min-w-0 flex-1 flex-col">
      {!headerHidden && (
        <PaneHeader title={title} className="absolute inset-x-0 top-0 z-10">
          <SegmentedControl
            ariaLabel="Tabs"
            size="sm"
            value={tab}
            onChange={onTab}
            options={[
              { value: "all", label: labels.all },
              { value: "calls", label: labels.calls },
            ]}
          />
        </PaneHeader>
      )}
      {(["all", "calls"] as const).map((key) => (
        <div
          key={key}
          data-tab={key}
          hidden={tab !== key}
          className={cn("min-h-0 flex-1 flex-col overflow-hidden", tab === key ? "flex" : "hidden", !headerHidden && "pt-14")}
        >
          {key === "all" ? all : calls}
        </div>
      ))}
    </div>
  );
}
