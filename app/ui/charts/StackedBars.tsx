// Stacked daily bars: one bar per bucket, series stacked from the bottom;
// hovering or focusing a bar dims the others and names its values.
import { useState } from "react";
import { cn } from "../foundations/cn";
import { largestTotal, stackSegments } from "./barGeometry";

export interface ChartSeries {
  key: string;
  label: string;
  /** A CSS colour (a token's var()). */
  color: string;
}

export interface ChartBucket {
  label: string;
  values: readonly number[];
}

export function StackedBars({ series, buckets, height = 130, ariaLabel }: { series: readonly ChartSeries[]; buckets: readonly ChartBucket[]; height?: number; ariaLabel?: string }) {
  const [active, setActive] = useState<number | null>(null);
  const largest = largestTotal(buckets.map((b) => b.values));
  const shown = active !== null ? buckets[active] : null;
  const total = (b: ChartBucket) => b.values.reduce((a, v) => a + v, 0);
  return (
    <div className="flex flex-col gap-2" data-chart="stacked-bars">
      <div className="relative">
        <div role="list" aria-label={ariaLabel} className="flex items-end gap-[2px]" style={{ height }} onMouseLeave={() => setActive(null)}>
          {buckets.map((b, i) => (
            <div
              key={i}
              role="listitem"
              tabIndex={0}
              aria-label={`${b.label} · ${total(b)}`}
              data-bar={i}
              onMouseEnter={() => setActive(i)}
              onFocus={() => setActive(i)}
              onBlur={() => setActive(null)}
              className={cn("flex h-full min-w-0 flex-1 flex-col-reverse rounded-[2px] outline-none focus-visible:ring-2 focus-visible:ring-accent", active !== null && active !== i && "opacity-40")}
            >
              {stackSegments(b.values, largest, height).map((s) => (
                <div key={s.index} data-segment={series[s.index]?.key} style={{ height: s.px, background: series[s.index]?.color }} className="w-full shrink-0 first:rounded-b-[2px] last:rounded-t-[2px]" />
              ))}
            </div>
          ))}
        </div>
        {shown && (
          <div role="tooltip" className="pointer-events-none absolute top-0 left-1/2 z-10 -translate-x-1/2 rounded-md border border-line bg-raised px-2.5 py-1.5 text-[12px] shadow-pop" data-bar-tip="">
            <div className="font-medium">
              {shown.label} · {total(shown)}
            </div>
            {series.map((s, i) =>
              (shown.values[i] ?? 0) > 0 ? (
                <div key={s.key} className="flex items-center gap-1.5">
                  <span className="size-2 rounded-full" style={{ background: s.color }} />
                  <span className="flex-1 text-fg-muted">{s.label}</span>
                  <span className="tabular-nums">{shown.values[i]}</span>
                </div>
              ) : null,
            )}
          </div>
        )}
      </div>
      <div className="flex justify-between text-[11px] text-fg-subtle tabular-nums" aria-hidden>
        <span>{buckets[0]?.label}</span>
        {buckets.length > 1 && <span>{buckets[buckets.length - 1]?.label}</span>}
      </div>
      {series.length >= 2 && <ChartLegend series={series} />}
    </div>
  );
}

export function ChartLegend({ series }: { series: readonly ChartSeries[] }) {
  return (
    <ul className="flex flex-wrap gap-x-3 gap-y-1 text-[12px] text-fg-muted" aria-label="Legend">
      {series.map((s) => (
        <li key={s.key} className="flex items-center gap-1.5">
          <span className="size-2 rounded-full" style={{ background: s.color }} />
          {s.label}
        </li>
      ))}
    </ul>
  );
}
