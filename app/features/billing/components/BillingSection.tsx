import type { ReactNode } from "react";

/** A billing section: its heading and content at the left, its action at the right. */
export function BillingSection({ title, action, children, label }: { title: string; action?: ReactNode; children?: ReactNode; label?: string }) {
  return (
    <section className="flex items-start justify-between gap-4 py-5 first:pt-0 sm:gap-6" aria-label={label ?? title}>
      <div className="flex min-w-0 flex-1 flex-col gap-2">
        <h3 className="text-[14px] leading-[20px] font-semibold">{title}</h3>
        {children}
      </div>
      {action && <div className="flex shrink-0 items-start">{action}</div>}
    </section>
  );
}
