// A row of headline figures: label, value and a qualifier under it.
import type { ReactNode } from "react";

export interface Figure {
  label: string;
  value: ReactNode;
  detail?: ReactNode;
}

export function FigureRow({ figures }: { figures: readonly Figure[] }) {
  return (
    <dl className="grid grid-cols-2 gap-3 @lg:grid-cols-4" data-figures="">
      {figures.map((f) => (
        <div key={f.label} className="flex flex-col gap-0.5 rounded-lg border border-line bg-surface px-3 py-2.5" data-figure={f.label}>
          <dt className="text-[12px] leading-[16px] text-fg-muted">{f.label}</dt>
          <dd className="text-[22px] leading-[28px] font-semibold tabular-nums">{f.value}</dd>
          {f.detail && <dd className="text-[12px] leading-[16px] text-fg-subtle">{f.detail}</dd>}
        </div>
      ))}
    </dl>
  );
}
