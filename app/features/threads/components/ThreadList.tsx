import { useVirtualizer } from "@tanstack/react-virtual";
import { useEffect, useLayoutEffect, useRef, useState, type ReactNode } from "react";
import { nearBottom, OpeningPosition } from "../model/openingPosition";
import { estimateHeight, type TimelineItem } from "../model/timeline";

export const OVERSCAN = 6;
const EDGE_SPACE = 20;

export interface ThreadListProps {
  items: readonly TimelineItem[];
  conversationKey: string;
  /** The item id of the entry the thread opened for, or null. */
  targetItemId: string | null;
  renderItem(item: TimelineItem, tinted: boolean): ReactNode;
  /** The first and last entries drawn, after each scroll. */
  onRangeChange?(first: number, last: number): void;
}

/** The thread's scrolling list: only rows in view (plus six) are drawn, each measured once drawn. */
export function ThreadList({ items, conversationKey, targetItemId, renderItem, onRangeChange }: ThreadListProps) {
  const scrollRef = useRef<HTMLDivElement | null>(null);
  const contentRef = useRef<HTMLDivElement | null>(null);
  const [visible, setVisible] = useState(false);
  const [tinted, setTinted] = useState<string | null>(null);
  const wasNearBottom = useRef(true);

  const virtualizer = useVirtualizer({
    count: items.length,
    getScrollElement: () => scrollRef.current,
    estimateSize: (index) => estimateHeight(items[index]),
    getItemKey: (index) => items[index]?.id ?? index,
    overscan: OVERSCAN,
    paddingStart: EDGE_SPACE,
    paddingEnd: EDGE_SPACE,
  });
  const virtualizerRef = useRef(virtualizer);
  virtualizerRef.current = virtualizer;

  const positionRef = useRef<OpeningPosition | null>(null);
  positionRef.current ??= new OpeningPosition({
    scrollToIndex: (index, align) => virtualizerRef.current.scrollToIndex(index, { align }),
    setVisible,
    setTinted,
  });
  useEffect(() => () => positionRef.current?.dispose(), []);

  const targetIndex = targetItemId ? items.findIndex((item) => item.id === targetItemId) : -1;
  useLayoutEffect(() => {
    positionRef.current!.update({ conversationKey, count: items.length, targetIndex, targetItemId: targetIndex >= 0 ? targetItemId : null });
  }, [conversationKey, items.length, targetIndex, targetItemId]);

  // Growing rows (pictures loading, a new message measured) keep a reader at the bottom there.
  useEffect(() => {
    const scroller = scrollRef.current;
    const content = contentRef.current;
    if (!scroller || !content || typeof ResizeObserver === "undefined") return;
    const observer = new ResizeObserver(() => positionRef.current?.resized(wasNearBottom.current));
    observer.observe(scroller);
    observer.observe(content);
    return () => observer.disconnect();
  }, []);

  const rows = virtualizer.getVirtualItems();
  const first = rows[0]?.index ?? -1;
  const last = rows[rows.length - 1]?.index ?? -1;
  useEffect(() => {
    if (first >= 0) onRangeChange?.(first, last);
  }, [first, last, onRangeChange]);

  return (
    <div
      ref={scrollRef}
      data-thread-list=""
      data-placed={visible ? "" : undefined}
      className="min-h-0 flex-1 overflow-y-auto overscroll-contain"
      style={{ visibility: visible ? "visible" : "hidden" }}
      onScroll={(event) => {
        const el = event.currentTarget;
        wasNearBottom.current = nearBottom(el.scrollTop, el.clientHeight, el.scrollHeight);
      }}
    >
      <div ref={contentRef} className="relative w-full" style={{ height: virtualizer.getTotalSize() }}>
        {rows.map((row) => {
          const item = items[row.index]!;
          return (
            <div
              key={row.key}
              data-index={row.index}
              data-item={item.id}
              ref={virtualizer.measureElement}
              className="absolute top-0 left-0 w-full"
              style={{ transform: `translateY(${row.start}px)` }}
            >
              {renderItem(item, tinted === item.id)}
            </div>
          );
        })}
      </div>
    </div>
  );
}
