// The calls page: quick pills and the rule filter over the synced calls,
// newest first and grouped by day, as a table or (narrow) a stack.
import { useEffect, useLayoutEffect, useMemo, useRef, useState, type ReactNode } from "react";
import { useVirtualizer } from "@tanstack/react-virtual";
import { useStore } from "zustand";
import { callFilterConfiguration, offeredRules, useFilterState, type CallRow } from "../../../../lib/calls";
import { activeNumberStore, openPanelKey, sidePanelStore } from "../../../../lib/home";
import { usePermissions } from "../../../../lib/profile";
import { PlainButton } from "../../../../ui/foundations/buttons";
import { cn } from "../../../../ui/foundations/cn";
import { useIsNarrow } from "../../../../ui/foundations/useIsNarrow";
import { RuleEditorChip } from "../../../../ui/filter-rules";
import { useCallRows } from "../hooks/useCallRows";
import { effectiveFilter, type CallsQuery, type QuickFilter } from "../model/callsQuery";
import { DAY_HEADER_HEIGHT, listItems, pinnedDayLabel, rowsUpTo, STACK_ROW_HEIGHT, TABLE_ROW_HEIGHT, type CallListItem } from "../model/listItems";
import { CallActions } from "./CallActions";
import { ContactCell, HandledByCell, RecordingCell, StackPreview, SummaryCell, TypeCell } from "./RowCells";
import { Avatar } from "../../../../ui/foundations/Avatar";
import { AiAvatar } from "./CallGlyphs";

export type CallPanelRenderer = (call: { serverId: string; tab: "comments" }, close: () => void) => ReactNode;

export interface CallsPageProps {
  /** Only calls of this kind ("whatsapp"); else the active number's calls. */
  kind?: string;
  /** What the side panel shows for a clicked call. */
  renderPanel?: CallPanelRenderer;
}

const PILLS: { value: QuickFilter; label: string }[] = [
  { value: "all", label: "All" },
  { value: "missed", label: "Missed" },
  { value: "voicemail", label: "Voicemail" },
  { value: "ai", label: "AI" },
];

/** Minimum widths of the table's columns; the summary column takes the spare width. */
export const TABLE_COLUMNS = "226px 226px 76px 24px 195px minmax(96px,1fr) 28px";
export const TABLE_MIN_WIDTH = 1039;
export const WIDE_SUMMARY_FROM = 1100;
const LOAD_AHEAD = 20;

/** The element's own width (scroll bar included), followed as it changes. */
function useWidth(el: HTMLElement | null): number {
  const [width, setWidth] = useState(0);
  useLayoutEffect(() => {
    if (!el) return;
    setWidth(el.offsetWidth);
    if (typeof ResizeObserver === "undefined") return;
    const observer = new ResizeObserver(() => setWidth(el.offsetWidth));
    observer.observe(el);
    return () => observer.disconnect();
  }, [el]);
  return width;
}

export function CallsPage({ kind, renderPanel }: CallsPageProps) {
  const { canPlayRecordings } = usePermissions();
  const configuration = useMemo(() => callFilterConfiguration({ canPlayRecordings }), [canPlayRecordings]);
  const rules = useFilterState(configuration);
  const [mode, setMode] = useState<"quick" | "rules">("quick");
  const [quick, setQuick] = useState<QuickFilter>("all");
  const activeNumberId = useStore(activeNumberStore, (s) => s.activeNumberId);
  const effective = effectiveFilter({ mode, quick, rulesActive: rules.active });
  const offered = offeredRules(rules.filter, configuration);
  const query: CallsQuery = useMemo(
    () => ({
      scope: kind ? { by: "kind", kind } : { by: "number", phoneNumberId: activeNumberId },
      quick: effective.quick,
      rules: effective.rulesDrive ? offered : { conjunction: "and", rules: [] },
    }),
    [kind, activeNumberId, effective.quick, effective.rulesDrive, offered],
  );
  const calls = useCallRows(query, configuration);
  const narrow = useIsNarrow();
  const panelKey = useStore(sidePanelStore, openPanelKey);
  const [selectedId, setSelectedId] = useState<string | null>(null);

  const onRow = (row: CallRow) => {
    if (!renderPanel) return setSelectedId(row.id);
    const panel = sidePanelStore.getState();
    const close = () => sidePanelStore.getState().closePanel();
    panel.openPanel({ key: row.id, title: "Call", body: renderPanel({ serverId: row.id, tab: "comments" }, close) });
  };
  const highlighted = renderPanel ? panelKey : selectedId;

  return (
    <div data-calls-page="" className="flex min-h-0 flex-1 flex-col">
      <div className="flex shrink-0 items-center gap-1.5 overflow-x-auto px-3 py-2 sm:px-4" role="toolbar" aria-label="Call filters">
        {PILLS.map((pill) => {
          const chosen = !effective.rulesDrive && quick === pill.value;
          return (
            <PlainButton
              key={pill.value}
              aria-pressed={chosen}
              data-pill={pill.value}
              onClick={() => {
                setQuick(pill.value);
                setMode("quick");
              }}
              className={cn(
                "h-7 shrink-0 rounded-full border px-3 text-[12px] font-medium transition-colors",
                chosen ? "border-accent bg-accent-soft text-accent" : "border-line bg-surface text-fg-muted hover:bg-hover hover:text-fg",
              )}
            >
              {pill.label}
            </PlainButton>
          );
        })}
        <span className="mx-1 h-4 w-px shrink-0 bg-line" aria-hidden />
        <RuleEditorChip state={rules} selected={effective.rulesDrive} onActivate={() => setMode("rules")} />
      </div>
      <CallList
        rows={calls.rows}
        loaded={calls.loaded}
        filtered={effective.filtered}
        layout={narrow ? "stack" : "table"}
        resetKey={JSON.stringify(query)}
        loadMore={calls.loadMore}
        hasMore={calls.hasMore}
        onVisibleEndChange={calls.onVisibleEndChange}
        highlighted={highlighted}
        onRow={onRow}
      />
    </div>
  );
}

interface CallListProps {
  rows: readonly CallRow[];
  loaded: boolean;
  filtered: boolean;
  layout: "table" | "stack";
  resetKey: string;
  hasMore: boolean;
  loadMore(): void;
  onVisibleEndChange(rows: number): void;
  highlighted: string | null;
  onRow(row: CallRow): void;
}

/** A press on a button, link or the player belongs to that control, not to the row. */
function fromControl(event: React.MouseEvent): boolean {
  const target = event.target as HTMLElement;
  return target.closest("button, a, input, [data-recording], [role=menu]") !== null && !(target as HTMLElement).hasAttribute("data-call-row");
}

function CallList({ rows, loaded, filtered, layout, resetKey, hasMore, loadMore, onVisibleEndChange, highlighted, onRow }: CallListProps) {
  const scroller = useRef<HTMLDivElement | null>(null);
  const [scrollElement, setScrollElement] = useState<HTMLDivElement | null>(null);
  const width = useWidth(scrollElement);
  const now = useMemo(() => new Date(), [rows]);
  const items = useMemo(() => listItems(rows, now), [rows, now]);
  const rowHeight = layout === "table" ? TABLE_ROW_HEIGHT : STACK_ROW_HEIGHT;
  const headerOffset = layout === "table" ? DAY_HEADER_HEIGHT : 0;
  const virtual = useVirtualizer({
    count: items.length,
    getScrollElement: () => scroller.current,
    estimateSize: (i) => (items[i]?.type === "day" ? DAY_HEADER_HEIGHT : rowHeight),
    getItemKey: (i) => items[i]!.key,
    overscan: 8,
    paddingStart: headerOffset,
    scrollPaddingStart: headerOffset,
    initialRect: { width: 900, height: 800 },
    // Rows render in their own task after a scroll, not inside the scroll event.
    useFlushSync: false,
  });
  const virtualItems = virtual.getVirtualItems();
  const lastRendered = virtualItems.length > 0 ? virtualItems[virtualItems.length - 1]!.index : -1;

  useEffect(() => {
    virtual.measure();
  }, [layout, virtual]);

  // Near the end the next page loads; elsewhere the window follows what is seen.
  useEffect(() => {
    if (lastRendered < 0) return;
    if (lastRendered >= items.length - LOAD_AHEAD) {
      if (hasMore) loadMore();
    } else onVisibleEndChange(rowsUpTo(items, lastRendered));
  }, [lastRendered, items, hasMore, loadMore, onVisibleEndChange]);

  // A new scope, pill or rule set starts again from the top.
  useEffect(() => {
    if (scroller.current) scroller.current.scrollTop = 0;
  }, [resetKey]);

  const scrollTop = virtual.scrollOffset ?? 0;
  const firstSeen = virtualItems.find((v) => v.end > scrollTop + headerOffset);
  const pinned = firstSeen ? pinnedDayLabel(items, firstSeen.index) : null;
  const wide = width >= WIDE_SUMMARY_FROM;

  if (loaded && rows.length === 0) {
    return (
      <div data-empty-calls="" className="flex flex-1 items-center justify-center px-8 pb-16 text-center text-[14px] text-fg-muted">
        {filtered ? "No calls matched." : "No calls yet."}
      </div>
    );
  }

  return (
    <div className="relative flex min-h-0 flex-1 flex-col">
      <div
        ref={(el) => {
          scroller.current = el;
          setScrollElement(el);
        }}
        data-calls-list={layout} role={layout === "table" ? "table" : "list"} aria-label="Calls" className="min-h-0 flex-1 overflow-x-auto overflow-y-auto">
        <div className="relative" style={{ height: virtual.getTotalSize(), minWidth: layout === "table" ? TABLE_MIN_WIDTH : undefined }}>
          {layout === "table" && (
            <div
              role="row"
              data-table-header=""
              className="sticky top-0 z-20 grid items-center border-b border-line bg-surface px-3 text-[12px] font-medium text-fg-muted"
              style={{ gridTemplateColumns: TABLE_COLUMNS, columnGap: 24, height: DAY_HEADER_HEIGHT }}
            >
              <span role="columnheader">Contact</span>
              <span role="columnheader">Handled by</span>
              <span role="columnheader">Time</span>
              <span role="columnheader" aria-label="Type" />
              <span role="columnheader">Recording</span>
              <span role="columnheader">Summary</span>
              <span role="columnheader" aria-label="Actions" />
            </div>
          )}
          {virtualItems.map((v) => {
            const item = items[v.index]!;
            return (
              <div key={v.key} className="absolute inset-x-0 top-0" style={{ height: v.size, transform: `translateY(${v.start}px)` }}>
                <ListItem item={item} layout={layout} wide={wide} highlighted={highlighted} onRow={onRow} />
              </div>
            );
          })}
        </div>
      </div>
      {pinned && (
        <div
          data-pinned-day=""
          aria-hidden
          className="pointer-events-none absolute inset-x-0 z-10 flex items-center bg-canvas/95 px-4 text-[12px] font-semibold text-fg-muted backdrop-blur"
          style={{ top: headerOffset, height: DAY_HEADER_HEIGHT }}
        >
          {pinned}
        </div>
      )}
    </div>
  );
}

function ListItem({ item, layout, wide, highlighted, onRow }: { item: CallListItem; layout: "table" | "stack"; wide: boolean; highlighted: string | null; onRow(row: CallRow): void }) {
  if (item.type === "day") {
    return (
      <div data-day-header="" role={layout === "table" ? "row" : "listitem"} className="flex h-full items-center bg-canvas px-4 text-[12px] font-semibold text-fg-muted">
        {item.label}
      </div>
    );
  }
  const { row } = item;
  const on = highlighted === row.id;
  const click = (e: React.MouseEvent) => {
    if (!fromControl(e)) onRow(row);
  };
  if (layout === "stack") {
    return (
      <div
        role="listitem"
        data-call-row={row.id}
        data-highlighted={on || undefined}
        onClick={click}
        className={cn("flex h-full cursor-default items-center gap-3 px-4 hover:bg-hover", on && "bg-selected")}
      >
        <Avatar name={row.isNamed ? row.contactName : null} teammate={row.kind === "internal"} size={40} />
        <div className="flex min-w-0 flex-1 flex-col gap-0.5">
          <div className="flex min-w-0 items-center gap-2">
            <span className={cn("min-w-0 flex-1 truncate text-[15px] font-medium", row.status.kind === "missed" && "text-danger")}>{row.contactName}</span>
            <span className="shrink-0 text-[12px] text-fg-subtle">{row.timestamp}</span>
          </div>
          <div className="flex min-w-0 items-center gap-2">
            <StackPreview row={row} />
            {row.status.kind === "missed" && <span className="shrink-0 text-[12px] text-danger">Missed</span>}
            <span className="flex-1" />
            {row.status.kind === "ai" && <AiAvatar size={18} />}
          </div>
        </div>
        <CallActions row={row} />
      </div>
    );
  }
  return (
    <div
      role="row"
      data-call-row={row.id}
      data-highlighted={on || undefined}
      onClick={click}
      className={cn("grid h-full cursor-default items-center border-b border-line/60 px-3 hover:bg-hover", on && "bg-selected")}
      style={{ gridTemplateColumns: TABLE_COLUMNS, columnGap: 24 }}
    >
      <span role="cell" className="min-w-0">
        <ContactCell row={row} />
      </span>
      <span role="cell" className="min-w-0">
        <HandledByCell row={row} />
      </span>
      <span role="cell" className="truncate text-[13px] text-fg-muted tabular-nums">
        {row.timestamp}
      </span>
      <span role="cell">
        <TypeCell row={row} />
      </span>
      <span role="cell" className="min-w-0">
        <RecordingCell row={row} />
      </span>
      <span role="cell" className="min-w-0">
        <SummaryCell row={row} wide={wide} />
      </span>
      <span role="cell">
        <CallActions row={row} />
      </span>
    </div>
  );
}
