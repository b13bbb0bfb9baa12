// A grid of counts in seven shades; hovering or focusing a cell dims the others and names it.
import { useState } from "react";
import { cn } from "../foundations/cn";

export interface HeatCell {
  count: number;
  /** 0 (none) to 6. */
  shade: number;
  label: string;
}

const SHADE_OPACITY = [0, 0.14, 0.28, 0.44, 0.6, 0.78, 1];

export function HeatGrid({ rows, columns, cells, color, countText }: { rows: readonly string[]; columns: readonly string[]; cells: readonly (readonly HeatCell[])[]; color: string; countText: (n: number) => string }) {
  const [active, setActive] = useState<[number, number] | null>(null);
  const shown = active ? cells[active[0]]?.[active[1]] : null;
  return (
    <div className="flex flex-col gap-2" data-chart="heat">
      <div className="h-5 text-[12px] text-fg-muted" aria-live="polite">
        {shown && (
          <span>
            <span className="font-medium text-fg">{shown.label}</span> · {countText(shown.count)}
          </span>
        )}
      </div>
      <div role="grid" className="grid gap-[3px]" style={{ gridTemplateColumns: `52px repeat(${columns.length}, minmax(0, 1fr))` }} onMouseLeave={() => setActive(null)}>
        <span />
        {columns.map((c) => (
          <span key={c} className="text-center text-[11px] text-fg-subtle">
            {c}
          </span>
        ))}
        {rows.map((r, ri) => (
          <div key={r} role="row" className="contents">
            <span className="pr-1 text-right text-[11px] leading-[24px] text-fg-subtle">{r}</span>
            {columns.map((_c, ci) => {
              const cell = cells[ri]![ci]!;
              const dim = active !== null && (active[0] !== ri || active[1] !== ci);
              return (
                <div
                  key={ci}
                  role="gridcell"
                  tabIndex={0}
                  aria-label={`${cell.label}, ${countText(cell.count)}`}
                  data-shade={cell.shade}
                  onMouseEnter={() => setActive([ri, ci])}
                  onFocus={() => setActive([ri, ci])}
                  onBlur={() => setActive(null)}
                  className={cn("relative flex h-6 items-center justify-center rounded-[3px] bg-sunken text-[11px] tabular-nums outline-none focus-visible:ring-2 focus-visible:ring-accent", dim && "opacity-40")}
                >
                  {cell.shade > 0 && <span className="absolute inset-0 rounded-[3px]" style={{ background: color, opacity: SHADE_OPACITY[cell.shade] }} />}
                  {cell.count > 0 && <span className={cn("relative", cell.shade >= 4 ? "text-white" : "text-fg")}>{cell.count}</span>}
                </div>
              );
            })}
          </div>
        ))}
      </div>
    </div>
  );
}
