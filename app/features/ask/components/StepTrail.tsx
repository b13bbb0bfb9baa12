// An answer's tool steps as one line that opens into the whole list.
import { useState } from "react";
import { trailText, type AskStep } from "../../../lib/ask";
import { PlainButton } from "../../../ui/foundations/buttons";
import { Icon } from "../../../ui/icons/Icon";

export function StepTrail({ steps, running, hasText }: { steps: readonly AskStep[]; running: boolean; hasText: boolean }) {
  const [open, setOpen] = useState(false);
  const line = trailText(steps, running, hasText);
  if (steps.length === 0) return null;
  return (
    <div data-step-trail="" className="mb-1.5 text-[12.5px] text-fg-muted">
      <PlainButton aria-expanded={open} onClick={() => setOpen(!open)} className="flex items-center gap-1 rounded px-1 -mx-1 hover:bg-hover hover:text-fg">
        <span className="truncate">{line}</span>
        <Icon name={open ? "chevronUp" : "chevronDown"} size={14} />
      </PlainButton>
      {open && (
        <ul className="mt-1 flex flex-col gap-1 pl-1">
          {steps.map((step, i) => (
            <li key={i} className="flex items-center gap-1.5">
              {step.done ? <Icon name="check" size={14} className="text-success" /> : <span aria-hidden className="size-1.5 animate-pulse rounded-full bg-accent" />}
              <span>{step.label}</span>
            </li>
          ))}
        </ul>
      )}
    </div>
  );
}
