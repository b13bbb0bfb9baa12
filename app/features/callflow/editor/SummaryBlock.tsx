// The part of a card under its title: what is missing, what the step works
// on, and its facts.
import { Avatar } from "../../../ui/foundations/Avatar";
import { Icon } from "../../../ui/icons/Icon";
import type { StepSummary, SummarySubject } from "../summary";
import { StepIcon } from "./stepLook";

const DAY_LETTERS = ["M", "T", "W", "T", "F", "S", "S"];

function Subject({ subject }: { subject: SummarySubject }) {
  switch (subject.type) {
    case "clip":
      return (
        <span className="flex items-center gap-1.5 rounded-md bg-sunken px-2 py-1 text-[12px]" data-subject="clip">
          <Icon name="music" size={12} className="shrink-0 text-fg-muted" />
          <span className="min-w-0 flex-1 truncate">{subject.words}</span>
          {subject.length && <span className="shrink-0 text-fg-muted tabular-nums">{subject.length}</span>}
        </span>
      );
    case "people":
      return (
        <span className="flex items-center gap-1.5 text-[12px]" data-subject="people">
          {subject.people.length > 0 && (
            <span className="flex -space-x-1.5">
              {subject.people.map((p) => (
                <Avatar key={p.key} name={p.name ?? ""} email={p.email} photoUrl={p.photoUrl} teammate size={20} className="ring-2 ring-surface" />
              ))}
            </span>
          )}
          <span className="min-w-0 truncate">{subject.label}</span>
        </span>
      );
    case "week":
      return (
        <span className="flex gap-0.5" data-subject="week" aria-label="Open days">
          {subject.open.map((open, i) => (
            <span key={i} data-open={open || undefined} className={open ? "flex size-5 items-center justify-center rounded bg-accent-soft text-[10px] font-medium text-accent" : "flex size-5 items-center justify-center rounded bg-sunken text-[10px] text-fg-subtle"}>
              {DAY_LETTERS[i]}
            </span>
          ))}
        </span>
      );
    case "step":
      return (
        <span className="flex items-center gap-1.5 text-[12px]" data-subject="step">
          <StepIcon kind={subject.kind} size={18} muted />
          <span className="min-w-0 truncate">{subject.label}</span>
        </span>
      );
    case "quote":
      return (
        <span className={subject.lines === 1 ? "truncate text-[12px] text-fg-muted italic" : "line-clamp-2 text-[12px] text-fg-muted italic"} data-subject="quote">
          {subject.words}
        </span>
      );
  }
}

export function SummaryBlock({ summary }: { summary: StepSummary }) {
  if (!summary.missing && !summary.subject && !summary.facts) return null;
  return (
    <div className="flex flex-col gap-1.5 px-3 pb-2.5" data-summary="">
      {summary.missing && <span className="self-start rounded-md border border-dashed border-line-strong px-2 py-0.5 text-[12px] text-fg-muted">{summary.missing}</span>}
      {summary.subject && <Subject subject={summary.subject} />}
      {summary.facts && <span className="truncate text-[11px] leading-[14px] text-fg-muted">{summary.facts}</span>}
    </div>
  );
}
