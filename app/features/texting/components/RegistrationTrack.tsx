import { reasonSuffix, trackPosition, type Registration } from "../../../lib/texting";
import { cn } from "../../../ui/foundations/cn";
import { Icon } from "../../../ui/icons/Icon";

const STEPS = [
  ["Draft", "Yours to fill in"],
  ["Submitted", "Sent to the carrier"],
  ["In review", "They are reading it"],
  ["Approved", "You can text"],
] as const;

/** Where the registration stands with the carriers, and their word when they want something. */
export function RegistrationTrack({ registration }: { registration: Registration }) {
  const position = trackPosition(registration.status);
  const rejected = registration.status === "rejected";
  return (
    <div className="flex flex-col gap-3">
      <ol className="grid grid-cols-4 gap-2" aria-label="Where the registration stands">
        {STEPS.map(([title, detail], i) => {
          const done = i < position;
          const current = !rejected && i === position;
          return (
            <li key={title} data-step-state={done ? "done" : current ? "current" : "ahead"} aria-current={current ? "step" : undefined} className={cn("flex flex-col gap-0.5 rounded-md border px-3 py-2", current ? "border-accent bg-accent-soft" : "border-line")}>
              <span className="flex items-center gap-1.5 text-[13px] font-medium">
                {done && <Icon name="check" size={13} className="text-green-600" />}
                {title}
              </span>
              <span className="text-[11px] text-fg-muted">{detail}</span>
            </li>
          );
        })}
      </ol>
      {registration.status === "update_required" && (
        <p role="note" className="rounded-md bg-amber-50 px-3 py-2 text-[13px] text-amber-950 dark:bg-amber-900/30 dark:text-amber-100">
          The carrier wants a correction, not a new registration{reasonSuffix(registration.rejection_reason)} Everything you already filled in is still here.
        </p>
      )}
      {rejected && (
        <p role="note" className="rounded-md bg-danger-soft px-3 py-2 text-[13px] text-danger">
          The carriers refused this registration{reasonSuffix(registration.rejection_reason)}
        </p>
      )}
    </div>
  );
}
