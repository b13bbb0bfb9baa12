// The left column's steps: done ones checked, the current one highlighted.
import { cn } from "../../../ui/foundations/cn";
import { STEP_TEXT, type StepId } from "../model/steps";

export function StepList({ steps, current }: { steps: readonly StepId[]; current: StepId }) {
  const at = steps.indexOf(current);
  return (
    <ol className="flex flex-col gap-1">
      {steps.map((step, i) => {
        const done = i < at;
        const now = i === at;
        return (
          <li key={step} data-step-item={step} aria-current={now ? "step" : undefined} className={cn("flex items-center gap-3 rounded-lg px-2 py-2", now && "bg-selected", !done && !now && "opacity-55")}>
            <span className={cn("flex size-6 shrink-0 items-center justify-center rounded-full text-[12px] font-semibold", done ? "bg-success text-white" : now ? "bg-accent text-accent-fg" : "border border-line-strong")}>{done ? "✓" : i + 1}</span>
            <span className="min-w-0">
              <span className="block text-[13.5px] font-medium">{STEP_TEXT[step].title}</span>
              <span className="block text-[12px] text-fg-muted">{STEP_TEXT[step].hint}</span>
            </span>
          </li>
        );
      })}
    </ol>
  );
}

/** Small screens: one bar per step and where this one is. */
export function StepProgress({ steps, current }: { steps: readonly StepId[]; current: StepId }) {
  const at = steps.indexOf(current);
  return (
    <div className="shrink-0 border-b border-line px-4 py-3">
      <div className="flex gap-1">
        {steps.map((s, i) => (
          <span key={s} className={cn("h-1 flex-1 rounded-full", i <= at ? "bg-accent" : "bg-line")} />
        ))}
      </div>
      <p className="mt-2 text-[12.5px] text-fg-muted">{`Step ${at + 1} of ${steps.length} · Set up your phone line`}</p>
    </div>
  );
}
