import type { ReactNode } from "react";
import { Breadcrumb, type Crumb } from "./Breadcrumb";

export function PageHeader({ crumbs, title, description, hideCrumbs }: { crumbs: readonly Crumb[]; title: ReactNode; description?: ReactNode; hideCrumbs?: boolean }) {
  return (
    <header className="flex flex-col gap-2">
      {!hideCrumbs && <Breadcrumb items={crumbs} />}
      <div className="flex flex-col gap-0.5">
        <h2 className="text-[20px] leading-[28px] font-semibold">{title}</h2>
        {description && <p className="text-[13px] leading-[18px] text-fg-muted">{description}</p>}
      </div>
    </header>
  );
}
