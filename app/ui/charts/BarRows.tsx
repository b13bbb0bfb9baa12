// Labelled rows with a bar each, relative to the row's scale.
import type { ReactNode } from "react";
import { barShare } from "./barGeometry";

export interface BarRow {
  key: string;
  label: ReactNode;
  detail?: ReactNode;
  value: ReactNode;
  /** 0–100. */
  share: number;
  leading?: ReactNode;
}

export function BarRows({ rows, color }: { rows: readonly BarRow[]; color: string }) {
  return (
    <ul className="flex flex-col gap-2.5" data-chart="bar-rows">
      {rows.map((r) => (
        <li key={r.key} className="flex items-center gap-2.5" data-bar-row={r.key}>
          {r.leading}
          <div className="flex min-w-0 flex-1 flex-col gap-1">
            <div className="flex items-baseline justify-between gap-2 text-[13px]">
              <span className="min-w-0 truncate font-medium">{r.label}</span>
              <span className="shrink-0 tabular-nums">{r.value}</span>
            </div>
            {r.detail && <span className="truncate text-[12px] text-fg-muted">{r.detail}</span>}
            <div className="h-1.5 w-full overflow-hidden rounded-full bg-sunken">
              <div className="h-full rounded-full" style={{ width: `${barShare(r.share, 100)}%`, background: color }} />
            </div>
          </div>
        </li>
      ))}
    </ul>
  );
}
