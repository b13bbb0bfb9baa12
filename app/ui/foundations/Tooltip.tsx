import { Tooltip as BaseTooltip } from "@base-ui/react/tooltip";
import type { ReactElement, ReactNode } from "react";
import { cn } from "./cn";
import { tooltipZ } from "./levels";
import { formatShortcut } from "./shortcut";

export const tooltipDelays = { hover: 150, instant: 0 } as const;
/** A tooltip opening within this long after another one closed opens at once. */
export const tooltipWarmWindowMs = 400;

/** Mount once near the root so neighbouring tooltips share the warm window. */
export function TooltipProvider({ children }: { children: ReactNode }) {
  return (
    <BaseTooltip.Provider delay={tooltipDelays.hover} closeDelay={0} timeout={tooltipWarmWindowMs}>
      {children}
    </BaseTooltip.Provider>
  );
}

interface TooltipProps {
  label: ReactNode;
  shortcut?: string;
  detail?: ReactNode;
  side?: "top" | "bottom" | "left" | "right";
  sideOffset?: number;
  tone?: "default" | "raised";
  size?: "default" | "prose";
  delay?: keyof typeof tooltipDelays;
  /** The element the tooltip describes; it must accept a ref and props. */
  children: ReactElement;
}

/** The label with its detail and shortcut underneath. */
export function ShortcutTooltip({ label, detail, shortcut }: { label: ReactNode; detail?: ReactNode; shortcut?: string }) {
  return (
    <span className="flex flex-col gap-0.5">
      <span className="font-medium">{label}</span>
      {detail && <span className="opacity-70">{detail}</span>}
      {shortcut && <kbd className="font-sans text-[11px] opacity-70">{formatShortcut(shortcut)}</kbd>}
    </span>
  );
}

export function Tooltip({ label, shortcut, detail, side = "bottom", sideOffset = 8, tone = "default", size = "default", delay = "hover", children }: TooltipProps) {
  return (
    <BaseTooltip.Root>
      <BaseTooltip.Trigger render={children} delay={tooltipDelays[delay]} closeDelay={0} />
      <BaseTooltip.Portal>
        <BaseTooltip.Positioner side={side} sideOffset={sideOffset} style={{ zIndex: tooltipZ }}>
          <BaseTooltip.Popup
            className={cn(
              "rounded-md px-2 py-1 text-[12px] leading-[16px] shadow-md",
              tone === "raised" ? "border border-line bg-raised text-fg" : "bg-neutral-900 text-white dark:bg-neutral-700",
              size === "prose" ? "max-w-[380px] whitespace-normal" : "max-w-[240px]",
            )}
          >
            <ShortcutTooltip label={label} detail={detail} shortcut={shortcut} />
          </BaseTooltip.Popup>
        </BaseTooltip.Positioner>
      </BaseTooltip.Portal>
    </BaseTooltip.Root>
  );
}
