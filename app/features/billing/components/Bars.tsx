import { cn } from "../../../ui/foundations/cn";

/** Placeholder bars while something loads. */
export function Bars({ count = 1, widths = ["60%", "80%", "40%"], className }: { count?: number; widths?: string[]; className?: string }) {
  return (
    <div className={cn("flex flex-col gap-2", className)} data-loading="" aria-hidden>
      {Array.from({ length: count }, (_, i) => (
        <span key={i} className="h-3 animate-pulse rounded bg-sunken" style={{ width: widths[i % widths.length] }} />
      ))}
    </div>
  );
}
