import type { ReactNode } from "react";
import { cn } from "../foundations/cn";

/** A small bold heading over its items. */
export function SettingsSection({ title, children, className }: { title: ReactNode; children: ReactNode; className?: string }) {
  return (
    <section className={cn("flex flex-col gap-2", className)}>
      <h3 className="text-[13px] leading-[18px] font-semibold">{title}</h3>
      <div className="flex flex-col divide-y divide-line rounded-lg border border-line bg-surface">{children}</div>
    </section>
  );
}

/** Title and description at the left, a control at the right; dimmed and inert when marked. */
export function SettingsItem({ title, description, control, inert }: { title: ReactNode; description?: ReactNode; control?: ReactNode; inert?: boolean }) {
  return (
    <div className={cn("flex items-center justify-between gap-4 px-4 py-3", inert && "pointer-events-none opacity-50")} inert={inert || undefined} data-inert={inert || undefined}>
      <div className="flex min-w-0 flex-col gap-0.5">
        <span className="text-[13px] leading-[18px] font-medium">{title}</span>
        {description && <span className="text-[12px] leading-[16px] text-fg-muted">{description}</span>}
      </div>
      {control && <div className="shrink-0">{control}</div>}
    </div>
  );
}
