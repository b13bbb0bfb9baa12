import { BADGE_TEXT, type Badge } from "../../../lib/compliance";
import { cn } from "../../../ui/foundations/cn";

const TONES: Record<Badge, string> = {
  needed: "bg-danger-soft text-danger",
  refused: "bg-danger-soft text-danger",
  held: "bg-danger-soft text-danger",
  pending: "bg-amber-100 text-amber-900 dark:bg-amber-900/40 dark:text-amber-100",
  approved: "bg-green-100 text-green-800 dark:bg-green-900/40 dark:text-green-200",
  optional: "bg-sunken text-fg-muted",
};

export function StatusBadge({ badge, className }: { badge: Badge; className?: string }) {
  return (
    <span data-badge={badge} className={cn("inline-flex shrink-0 items-center rounded-full px-2 py-0.5 text-[11px] leading-[16px] font-medium", TONES[badge], className)}>
      {BADGE_TEXT[badge]}
    </span>
  );
}
