import { cloneElement, type ReactElement } from "react";
import { Tooltip } from "./Tooltip";

export const NOT_BUILT_TEXT = "Not built yet";

/** The place of a screen this version does not have yet: its name and nothing made up. */
export function NotBuiltPane({ screen, className }: { screen: string; className?: string }) {
  return (
    <section
      aria-label={screen}
      data-not-built=""
      className={`flex h-full min-h-0 w-full flex-1 flex-col items-center justify-center gap-1 p-6 text-center ${className ?? ""}`}
    >
      <h2 className="text-[14px] leading-[20px] font-semibold text-fg">{screen}</h2>
      <p className="text-[13px] leading-[18px] text-fg-muted">{NOT_BUILT_TEXT}</p>
    </section>
  );
}

/**
 * A control whose screen is not built yet: shown disabled, with the tooltip
 * "Not built yet". The child must forward a ref and props (a button).
 */
export function NotBuiltControl({ children, className }: { children: ReactElement<{ disabled?: boolean; tabIndex?: number }>; className?: string }) {
  return (
    <Tooltip label={NOT_BUILT_TEXT}>
      <span data-not-built="" className={`inline-flex cursor-not-allowed ${className ?? ""}`} tabIndex={0} aria-disabled="true">
        <span className="pointer-events-none inline-flex w-full opacity-50">{cloneElement(children, { disabled: true, tabIndex: -1 })}</span>
      </span>
    </Tooltip>
  );
}
