import { forwardRef, type ButtonHTMLAttributes, type ReactNode } from "react";
import { Icon } from "../icons/Icon";
import { cn } from "./cn";

type ButtonProps = ButtonHTMLAttributes<HTMLButtonElement>;

/** A button that never submits a form unless asked to. */
export const PlainButton = forwardRef<HTMLButtonElement, ButtonProps>(function PlainButton(
  { type = "button", ...rest },
  ref,
) {
  return <button ref={ref} type={type} {...rest} />;
});

export type ActionVariant = "primary" | "secondary" | "destructive";

const actionVariants: Record<ActionVariant, string> = {
  primary: "bg-accent text-accent-fg hover:brightness-110 disabled:opacity-50",
  secondary: "border border-line-strong bg-surface text-fg hover:bg-hover disabled:text-fg-subtle",
  destructive: "bg-danger text-danger-fg hover:brightness-110 disabled:opacity-50",
};

export const ActionButton = forwardRef<HTMLButtonElement, ButtonProps & { variant?: ActionVariant }>(
  function ActionButton({ variant = "primary", className, ...rest }, ref) {
    return (
      <PlainButton
        ref={ref}
        data-variant={variant}
        className={cn(
          "inline-flex h-8 shrink-0 items-center justify-center gap-1.5 rounded-md px-3 text-[12px] font-medium whitespace-nowrap transition disabled:cursor-not-allowed disabled:hover:brightness-100 focus-visible:outline-2 focus-visible:outline-offset-2 focus-visible:outline-accent",
          actionVariants[variant],
          className,
        )}
        {...rest}
      />
    );
  },
);

interface BigButtonProps {
  kind?: "primary" | "secondary";
  size?: "lg" | "sm";
  /** "desktop-up" shows the button from the large breakpoint only. */
  at?: "all" | "desktop-up";
  href?: string;
  disabled?: boolean;
  className?: string;
  children?: ReactNode;
  onClick?: () => void;
  type?: "button" | "submit";
}

export function BigButton({ kind = "primary", size = "lg", at = "all", href, disabled, className, children, onClick, type = "button" }: BigButtonProps) {
  const classes = cn(
    at === "desktop-up" ? "hidden lg:inline-flex" : "inline-flex",
    "items-center justify-center gap-2 rounded-lg font-medium transition",
    size === "lg" ? "h-11 px-5 text-[15px]" : "h-9 px-4 text-[13px]",
    kind === "primary" ? "bg-accent text-accent-fg hover:brightness-110" : "border border-line-strong bg-surface text-fg hover:bg-hover",
    disabled && "cursor-not-allowed opacity-50 hover:brightness-100",
    className,
  );
  if (href && !disabled) {
    return (
      <a href={href} className={classes} onClick={onClick}>
        {children}
      </a>
    );
  }
  return (
    <button type={type} disabled={disabled} className={classes} onClick={onClick}>
      {children}
    </button>
  );
}

const closeSizes = { 20: 12, 24: 14, 28: 16 } as const;

/** Round close button in 20, 24 or 28 px. */
export const CloseButton = forwardRef<HTMLButtonElement, ButtonProps & { size?: 20 | 24 | 28; label?: string }>(
  function CloseButton({ size = 24, label = "Close", className, ...rest }, ref) {
    return (
      <PlainButton
        ref={ref}
        aria-label={label}
        className={cn(
          "inline-flex shrink-0 items-center justify-center rounded-full text-fg-muted transition hover:bg-hover hover:text-fg",
          className,
        )}
        style={{ width: size, height: size }}
        {...rest}
      >
        <Icon name="close" size={closeSizes[size]} />
      </PlainButton>
    );
  },
);
