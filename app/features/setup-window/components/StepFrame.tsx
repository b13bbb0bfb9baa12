// A step page: title, subtitle, scrolling content and the action row.
import type { ReactNode } from "react";
import { ActionButton } from "../../../ui/foundations/buttons";

export interface StepAction {
  label: string;
  onClick(): void;
  disabled?: boolean;
}

export function StepActions({ skip, back, primary }: { skip?: StepAction; back?: StepAction; primary?: StepAction }) {
  return (
    <div className="flex shrink-0 items-center gap-2 border-t border-line px-6 py-4">
      {skip && (
        <button type="button" onClick={skip.onClick} className="text-[13px] font-medium text-fg-muted hover:text-fg hover:underline">
          {skip.label}
        </button>
      )}
      <span className="flex-1" />
      {back && (
        <ActionButton variant="secondary" onClick={back.onClick}>
          {back.label}
        </ActionButton>
      )}
      {primary && (
        <ActionButton disabled={primary.disabled} onClick={primary.onClick}>
          {primary.label}
        </ActionButton>
      )}
    </div>
  );
}

/** `fill`: the content lays itself out (its own scrolling list and action row). */
export function StepFrame({ title, subtitle, children, actions, fill = false }: { title: string; subtitle: string; children: ReactNode; actions: ReactNode; fill?: boolean }) {
  return (
    <div data-setup-step={title} className="flex min-h-0 flex-1 flex-col">
      <div className="shrink-0 px-6 pt-6 pb-3">
        <h2 className="text-[20px] leading-[26px] font-semibold">{title}</h2>
        <p className="mt-1 text-[13.5px] text-fg-muted">{subtitle}</p>
      </div>
      <div className={fill ? "flex min-h-0 flex-1 flex-col px-6" : "min-h-0 flex-1 overflow-y-auto px-6 pb-4"}>{children}</div>
      {actions}
    </div>
  );
}

/** A checklist line: done with a green check, else a muted ring. */
export function CheckLine({ done, title, detail, children }: { done: boolean; title: string; detail?: string | null; children?: ReactNode }) {
  return (
    <div data-check={title} data-done={done || undefined} className="flex items-start gap-3 rounded-lg border border-line bg-surface px-3 py-2.5">
      <span aria-hidden className={`mt-0.5 flex size-5 shrink-0 items-center justify-center rounded-full text-[11px] ${done ? "bg-success text-white" : "border border-line-strong"}`}>
        {done ? "✓" : ""}
      </span>
      <div className="min-w-0 flex-1">
        <div className="text-[13.5px] font-medium">{title}</div>
        {detail && <div className="text-[12.5px] text-fg-muted">{detail}</div>}
      </div>
      {children}
    </div>
  );
}
