import { Children, useCallback, useContext, useState, type KeyboardEvent, type ReactNode } from "react";
import { SettingsPlaceContext, tabLabel } from "../../lib/settings";
import { ActionButton, PlainButton } from "../foundations/buttons";
import { cn } from "../foundations/cn";
import { SearchField } from "../foundations/SearchField";
import { useIsNarrow } from "../foundations/useIsNarrow";
import { Icon } from "../icons/Icon";
import { Breadcrumb } from "./Breadcrumb";
import { listEmptyText, type Noun } from "./listPageText";

export interface ListColumn {
  label: string;
  align?: "right";
}

interface SettingsListPageProps {
  /** The title; the tab's label inside the dialog when not given. */
  breadcrumb?: string;
  description?: ReactNode;
  noun: Noun;
  total: number;
  shown: number;
  loading?: boolean;
  query: string;
  onQuery: (query: string) => void;
  action?: { label: string; onClick: () => void; disabled?: boolean };
  columns: readonly ListColumn[];
  columnTemplate: string;
  children: ReactNode;
}

/** A settings list: sticky header (breadcrumb, title, search, action, column headers), then the rows. */
export function SettingsListPage({ breadcrumb, description, noun, total, shown, loading = false, query, onQuery, action, columns, columnTemplate, children }: SettingsListPageProps) {
  const place = useContext(SettingsPlaceContext);
  const narrow = useIsNarrow();
  const title = breadcrumb ?? (place ? tabLabel(place.route.tab) : "");
  const empty = listEmptyText({ noun, loading, total, shown, query });
  const [head, headHeight] = useHeight();
  return (
    <div className="flex flex-col">
      <div ref={head} className={cn("sticky top-0 z-10 flex flex-col gap-3 bg-raised pt-6", narrow ? "pb-2" : "pb-3")}>
        {!narrow && <Breadcrumb items={[{ label: "Workspace" }, { label: title }]} />}
        <div className="flex flex-wrap items-end justify-between gap-3">
          <div className="flex min-w-0 flex-col gap-0.5">
            <h2 className="text-[20px] leading-[28px] font-semibold">{title}</h2>
            {description && <p className="text-[13px] leading-[18px] text-fg-muted">{description}</p>}
          </div>
          <div className="flex items-center gap-2">
            <div className="w-[227px]">
              <SearchField value={query} onChange={onQuery} placeholder="Search" size="sm" />
            </div>
            {action && (
              <ActionButton onClick={action.onClick} disabled={action.disabled}>
                {action.label}
              </ActionButton>
            )}
          </div>
        </div>
      </div>
      {/* The column headers stay under the title while the rows scroll, so they stick just below it. */}
      <div role="table" aria-label={title} className="flex flex-col">
        {!narrow && (
          <div role="rowgroup" className="sticky z-10 bg-raised pb-2" style={{ top: headHeight }}>
            <div role="row" className="grid gap-3 border-b border-line px-3 pb-2 text-[12px] leading-[16px] font-medium text-fg-muted" style={{ gridTemplateColumns: columnTemplate }}>
              {columns.map((c) => (
                <span role="columnheader" key={c.label} className={cn(c.align === "right" && "text-right")}>
                  {c.label}
                </span>
              ))}
            </div>
          </div>
        )}
        <div role="rowgroup" className="flex flex-col">
          {empty ? (
            <div role="row">
              <p role="cell" className="px-3 py-8 text-center text-[13px] text-fg-muted">
                {empty}
              </p>
            </div>
          ) : (
            children
          )}
        </div>
      </div>
    </div>
  );
}

/**
 * The element's height as it is laid out, followed as it changes (0 where
 * nothing lays out). Read when the observer reports it, after the page's own
 * layout: reading it while the list mounts would lay the page out there and
 * then draw the whole list again in the same task.
 */
function useHeight(): [(element: HTMLElement | null) => void, number] {
  const [height, setHeight] = useState(0);
  const ref = useCallback((element: HTMLElement | null) => {
    if (!element || typeof ResizeObserver === "undefined") return;
    const observer = new ResizeObserver(() => setHeight(element.offsetHeight));
    observer.observe(element);
    return () => observer.disconnect();
  }, []);
  return [ref, height];
}

/** A grid row of a list page; a clickable row also answers Enter and Space. */
export function SettingsListRow({ columnTemplate, onClick, children, label }: { columnTemplate: string; onClick?: () => void; children: ReactNode; label?: string }) {
  const onKeyDown = (e: KeyboardEvent) => {
    if (!onClick || e.target !== e.currentTarget) return;
    if (e.key === "Enter" || e.key === " ") {
      e.preventDefault();
      onClick();
    }
  };
  return (
    <div
      role="row"
      aria-label={label}
      tabIndex={onClick ? 0 : undefined}
      onClick={onClick}
      onKeyDown={onKeyDown}
      className={cn("grid min-h-12 items-center gap-3 border-b border-line px-3 py-2 text-[13px]", onClick && "cursor-pointer hover:bg-hover focus-visible:bg-hover focus-visible:outline-none")}
      style={{ gridTemplateColumns: columnTemplate }}
    >
      {Children.toArray(children).map((cell, i) => (
        // Each column's content sits in a cell of its own; the cell is a one-column grid so the
        // content lays out as it would straight in the row (stretched, truncating, aligned by itself).
        <div role="cell" key={i} className="grid min-w-0 grid-cols-[minmax(0,1fr)] items-center">
          {cell}
        </div>
      ))}
    </div>
  );
}

/** The row actions button ("Row actions" unless a screen names it). */
export function RowActionsButton({ label = "Row actions", ...rest }: { label?: string } & React.ButtonHTMLAttributes<HTMLButtonElement>) {
  return (
    <PlainButton aria-label={label} className="flex size-7 items-center justify-center rounded-md text-fg-muted hover:bg-sunken hover:text-fg" onClick={(e) => e.stopPropagation()} {...rest}>
      <Icon name="moreHorizontal" size={16} />
    </PlainButton>
  );
}
