// The window's green and red buttons.
import type { ReactNode } from "react";
import { PlainButton } from "../../../ui/foundations/buttons";
import { cn } from "../../../ui/foundations/cn";

export function CallButton({ tone, size = "md", className, onClick, children }: { tone: "accept" | "decline"; size?: "sm" | "md"; className?: string; onClick(): void; children: ReactNode }) {
  return (
    <PlainButton
      onClick={onClick}
      className={cn(
        "inline-flex items-center justify-center rounded-md font-medium transition hover:brightness-110 focus-visible:outline-2 focus-visible:outline-offset-2 focus-visible:outline-accent",
        size === "sm" ? "h-8 px-3 text-[12px]" : "h-11 px-4 text-[14px]",
        tone === "accept" ? "bg-success text-success-fg" : "bg-danger text-danger-fg",
        className,
      )}
    >
      {children}
    </PlainButton>
  );
}
