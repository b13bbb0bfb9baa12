import { useRef, type ReactNode } from "react";
import { useVirtualizer } from "@tanstack/react-virtual";
import { ROW_HEIGHT } from "./ConversationRow";

/** Only the rows in view (and a few around them) are in the page. */
export function VirtualRows<T extends { id: string }>({ items, row, label }: { items: readonly T[]; row: (item: T) => ReactNode; label: string }) {
  const scroller = useRef<HTMLDivElement>(null);
  const virtual = useVirtualizer({
    count: items.length,
    getScrollElement: () => scroller.current,
    estimateSize: () => ROW_HEIGHT,
    getItemKey: (index) => items[index]!.id,
    overscan: 8,
    initialRect: { width: 450, height: 800 },
  });
  return (
    <div ref={scroller} role="list" aria-label={label} data-conversation-list="" className="min-h-0 flex-1 overflow-y-auto pb-2">
      <div className="relative w-full" style={{ height: virtual.getTotalSize() }}>
        {virtual.getVirtualItems().map((v) => (
          <div key={v.key} role="listitem" className="absolute inset-x-0 top-0" style={{ height: ROW_HEIGHT, transform: `translateY(${v.start}px)` }}>
            {row(items[v.index]!)}
          </div>
        ))}
      </div>
    </div>
  );
}
