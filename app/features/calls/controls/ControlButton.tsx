// A round call-control button with its label as name and tooltip.
import { forwardRef, type ButtonHTMLAttributes } from "react";
import { cn } from "../../../ui/foundations/cn";
import { Tooltip } from "../../../ui/foundations/Tooltip";
import { ControlIcon, type ControlGlyph } from "./ControlIcon";

interface ControlButtonProps extends Omit<ButtonHTMLAttributes<HTMLButtonElement>, "children"> {
  label: string;
  icon: ControlGlyph;
  /** Highlighted while the control is on (muted, held). */
  active?: boolean;
  tone?: "default" | "danger";
  size?: "md" | "sm";
  iconClassName?: string;
}

export const ControlButton = forwardRef<HTMLButtonElement, ControlButtonProps>(function ControlButton(
  { label, icon, active, tone = "default", size = "md", iconClassName, className, disabled, ...rest },
  ref,
) {
  const box = size === "sm" ? "h-9 w-9" : "h-11 w-11";
  const button = (
    <button
      ref={ref}
      type="button"
      aria-label={label}
      aria-pressed={active === undefined ? undefined : active}
      disabled={disabled}
      data-active={active || undefined}
      className={cn(
        "inline-flex shrink-0 items-center justify-center rounded-full transition focus-visible:outline-2 focus-visible:outline-offset-2 focus-visible:outline-accent disabled:cursor-not-allowed disabled:opacity-40",
        box,
        tone === "danger"
          ? "bg-danger text-white hover:brightness-110"
          : active
            ? "bg-fg text-surface hover:opacity-90"
            : "bg-sunken text-fg hover:bg-hover data-[popup-open]:bg-hover",
        className,
      )}
      {...rest}
    >
      <ControlIcon name={icon} size={size === "sm" ? 16 : 20} className={iconClassName} />
    </button>
  );
  return (
    <Tooltip label={label} side="top">
      {button}
    </Tooltip>
  );
});

/** A small square icon button of a header or row (menus' triggers, back). */
export const SmallIconButton = forwardRef<HTMLButtonElement, ButtonHTMLAttributes<HTMLButtonElement> & { label: string; icon: ControlGlyph }>(
  function SmallIconButton({ label, icon, className, ...rest }, ref) {
    return (
      <button
        ref={ref}
        type="button"
        aria-label={label}
        className={cn("inline-flex h-7 w-7 shrink-0 items-center justify-center rounded-md text-fg-muted hover:bg-hover data-[popup-open]:bg-hover", className)}
        {...rest}
      >
        <ControlIcon name={icon} size={16} />
      </button>
    );
  },
);
