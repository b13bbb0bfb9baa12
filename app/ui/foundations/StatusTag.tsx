import type { ReactNode } from "react";
import { cn } from "./cn";

export type TagTone = "quiet" | "positive" | "caution" | "negative";

const TONES: Record<TagTone, string> = {
  quiet: "bg-sunken text-fg-muted",
  positive: "bg-success/15 text-success",
  caution: "bg-[#f5a524]/18 text-[#a05a00] dark:text-[#f5b94a]",
  negative: "bg-danger-soft text-danger",
};

/** A small status label in one of four tones. */
export function StatusTag({ tone, children, className }: { tone: TagTone; children: ReactNode; className?: string }) {
  return (
    <span data-tag={tone} className={cn("inline-flex h-5 shrink-0 items-center rounded-full px-2 text-[11px] leading-[14px] font-medium whitespace-nowrap", TONES[tone], className)}>
      {children}
    </span>
  );
}
