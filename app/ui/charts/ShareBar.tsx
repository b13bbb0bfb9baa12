// One bar split into the shares of its parts.
import type { ChartSeries } from "./StackedBars";

export function ShareBar({ series, values }: { series: readonly ChartSeries[]; values: readonly number[] }) {
  const total = values.reduce((a, b) => a + Math.max(0, b), 0);
  return (
    <div className="flex h-3 w-full overflow-hidden rounded-full bg-sunken" data-chart="share-bar" role="img" aria-label={series.map((s, i) => `${s.label} ${values[i] ?? 0}`).join(", ")}>
      {total > 0 &&
        series.map((s, i) => ((values[i] ?? 0) > 0 ? <div key={s.key} style={{ width: `${((values[i] ?? 0) / total) * 100}%`, background: s.color }} className="h-full" /> : null))}
    </div>
  );
}
