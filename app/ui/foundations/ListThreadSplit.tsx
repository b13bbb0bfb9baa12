import type { ReactNode } from "react";
import { PlainButton } from "./buttons";
import { useIsNarrow } from "./useIsNarrow";
import { Icon } from "../icons/Icon";

interface ListThreadSplitProps {
  list: ReactNode;
  /** The open thread, or null. */
  thread: ReactNode | null;
  emptyLabel: string;
  /** The empty label shows once the list has loaded. */
  listLoaded?: boolean;
  onBack: () => void;
}

/**
 * A list beside its thread; on narrow screens only one of them, the thread
 * while one is open, with a back action that closes it.
 */
export function ListThreadSplit({ list, thread, emptyLabel, listLoaded = true, onBack }: ListThreadSplitProps) {
  const narrow = useIsNarrow();
  if (narrow) {
    if (thread === null) return <div className="flex min-h-0 flex-1 flex-col">{list}</div>;
    return (
      <div className="flex min-h-0 flex-1 flex-col">
        <PlainButton onClick={onBack} className="flex h-10 shrink-0 items-center gap-1 px-3 text-[13px] text-fg-muted hover:text-fg">
          <Icon name="chevronLeft" size={16} /> Back
        </PlainButton>
        {thread}
      </div>
    );
  }
  return (
    <div className="flex min-h-0 flex-1">
      <div className="flex w-[360px] min-w-0 shrink-0 flex-col border-r border-line">{list}</div>
      <div className="flex min-w-0 flex-1 flex-col">
        {thread ?? (listLoaded && <div className="flex flex-1 items-center justify-center text-[13px] text-fg-muted">{emptyLabel}</div>)}
      </div>
    </div>
  );
}
