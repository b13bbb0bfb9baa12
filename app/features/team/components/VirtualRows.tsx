// Long member lists draw only the rows in view: the list scrolls with the
// settings page around it, so rows are placed inside that scroller. Short
// lists are drawn whole. New rows are drawn at a lower priority than input,
// a few at a time, and a row already drawn for the same item and `render` is
// handed back as it was, so placing, measuring and scrolling redraw no row.
import { useVirtualizer } from "@tanstack/react-virtual";
import { useDeferredValue, useLayoutEffect, useMemo, useRef, useState, type ReactNode } from "react";

const WHOLE_UP_TO = 150;
const NONE: readonly never[] = [];

function scrollParent(el: HTMLElement | null): HTMLElement | null {
  for (let at = el?.parentElement ?? null; at; at = at.parentElement) {
    const { overflowY } = getComputedStyle(at);
    if (overflowY === "auto" || overflowY === "scroll") return at;
  }
  return null;
}

export function VirtualRows<T>({ items: latest, estimate, keyOf, render }: { items: readonly T[]; estimate: number; keyOf(item: T): string; render(item: T): ReactNode }) {
  // On the first draw too: the page comes up first, its rows in the next tasks.
  const items = useDeferredValue(latest, NONE as readonly T[]);
  if (items.length <= WHOLE_UP_TO) return <>{items.map((item) => <div key={keyOf(item)}>{render(item)}</div>)}</>;
  return <Windowed items={items} estimate={estimate} keyOf={keyOf} render={render} />;
}

function Windowed<T>({ items, estimate, keyOf, render }: { items: readonly T[]; estimate: number; keyOf(item: T): string; render(item: T): ReactNode }) {
  const ref = useRef<HTMLDivElement>(null);
  const [place, setPlace] = useState<{ scroller: HTMLElement | null; margin: number }>({ scroller: null, margin: 0 });
  useLayoutEffect(() => {
    const scroller = scrollParent(ref.current);
    const margin = scroller && ref.current ? ref.current.getBoundingClientRect().top - scroller.getBoundingClientRect().top + scroller.scrollTop : 0;
    setPlace({ scroller, margin });
  }, []);
  const virtualizer = useVirtualizer({
    count: items.length,
    getScrollElement: () => place.scroller,
    estimateSize: () => estimate,
    overscan: 6,
    scrollMargin: place.margin,
    getItemKey: (i) => keyOf(items[i]!),
    initialRect: { width: 800, height: 900 },
  });
  const drawn = useMemo(() => new WeakMap<object, ReactNode>(), [render]);
  const row = (item: T): ReactNode => {
    if (typeof item !== "object" || item === null) return render(item);
    let node = drawn.get(item);
    if (node === undefined) drawn.set(item, (node = render(item)));
    return node;
  };
  return (
    <div ref={ref} style={{ height: virtualizer.getTotalSize(), position: "relative" }}>
      {virtualizer.getVirtualItems().map((v) => (
        <div key={v.key} data-index={v.index} ref={virtualizer.measureElement} style={{ position: "absolute", top: 0, left: 0, right: 0, transform: `translateY(${v.start - place.margin}px)` }}>
          {row(items[v.index]!)}
        </div>
      ))}
    </div>
  );
}
