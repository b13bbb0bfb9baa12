import type { ReactNode } from "react";
import { cn } from "./cn";

interface ListRowProps {
  title: ReactNode;
  meta?: ReactNode;
  /** Show the meta after a "·" on the title's line instead of below it. */
  inlineMeta?: boolean;
  leading?: ReactNode;
  actions?: ReactNode;
  check?: ReactNode;
  selected?: boolean;
  size?: "md" | "sm";
  onSelect?: () => void;
  className?: string;
}

export function ListRow({ title, meta, inlineMeta, leading, actions, check, selected, size = "md", onSelect, className }: ListRowProps) {
  const body = (
    <>
      {leading && <span className="flex shrink-0 items-center">{leading}</span>}
      <span className={cn("flex min-w-0 flex-1", inlineMeta ? "flex-row items-baseline gap-1" : "flex-col")}>
        <span className={cn("truncate text-fg", size === "sm" ? "text-[13px] leading-[18px]" : "text-[14px] leading-[20px]")}>{title}</span>
        {meta &&
          (inlineMeta ? (
            <span className="shrink-0 truncate text-[12px] leading-[16px] text-fg-muted">· {meta}</span>
          ) : (
            <span className="truncate text-[12px] leading-[16px] text-fg-muted">{meta}</span>
          ))}
      </span>
      {selected && check && <span className="flex shrink-0 items-center text-accent">{check}</span>}
    </>
  );
  const rowClass = cn(
    "relative flex w-full items-center gap-2.5 rounded-md px-2 text-left transition",
    size === "sm" ? "min-h-8 py-1" : "min-h-10 py-1.5",
    selected ? "bg-selected" : "hover:bg-hover",
    className,
  );
  const titleText = typeof title === "string" ? title : "";
  if (actions) {
    // The whole row stays clickable behind the actions, which sit above it.
    return (
      <div className={rowClass} data-selected={selected || undefined}>
        <button type="button" aria-label={`Select ${titleText}`} className="absolute inset-0 rounded-md" onClick={onSelect} />
        {body}
        <span className="relative z-[1] flex shrink-0 items-center gap-1">{actions}</span>
      </div>
    );
  }
  return (
    <button type="button" className={rowClass} onClick={onSelect} aria-pressed={onSelect ? !!selected : undefined} data-selected={selected || undefined}>
      {body}
    </button>
  );
}

export function EmptyListLine({ noun }: { noun: string }) {
  return <p className="px-3 py-6 text-center text-[13px] leading-[18px] text-fg-muted">No {noun} found</p>;
}
