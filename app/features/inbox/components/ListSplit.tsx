import type { ReactNode } from "react";
import { homeNavStore } from "../../../lib/home";
import { PlainButton } from "../../../ui/foundations/buttons";
import { useIsNarrow } from "../../../ui/foundations/useIsNarrow";
import { Icon } from "../../../ui/icons/Icon";

/** The list (450 px) beside the thread; narrow screens show one of them, the thread while one is open. */
export function ListSplit({ list, thread, threadOpen, emptyLabel }: { list: ReactNode; thread: ReactNode; threadOpen: boolean; emptyLabel: string | null }) {
  const narrow = useIsNarrow();
  if (narrow) {
    if (!threadOpen) return <div className="flex min-h-0 flex-1 flex-col">{list}</div>;
    return (
      <div className="flex min-h-0 flex-1 flex-col">
        <PlainButton onClick={() => homeNavStore.getState().closeThread()} className="flex h-10 shrink-0 items-center gap-1 px-3 text-[13px] text-fg-muted hover:text-fg">
          <Icon name="chevronLeft" size={16} /> Back
        </PlainButton>
        {thread}
      </div>
    );
  }
  return (
    <div className="flex min-h-0 flex-1">
      <div data-list-pane="" className="flex w-[450px] min-w-0 shrink-0 flex-col border-r border-line">
        {list}
      </div>
      <div data-thread-side="" className="flex min-w-0 flex-1 flex-col">
        {threadOpen ? thread : emptyLabel && <div className="flex flex-1 items-center justify-center text-[13px] text-fg-muted">{emptyLabel}</div>}
      </div>
    </div>
  );
}
