import { useEffect, useRef } from "react";
import { Icon } from "../icons/Icon";
import { cn } from "./cn";

interface SearchFieldProps {
  value: string;
  onChange: (value: string) => void;
  placeholder?: string;
  size?: "md" | "sm";
  className?: string;
  onKeyDown?: React.KeyboardEventHandler<HTMLInputElement>;
  ariaLabel?: string;
  /** Off where the field sits in a pane that is always there, not in a panel just opened. */
  focusOnShow?: boolean;
}

/** A search glyph and an input that takes focus as soon as it is shown (unless told not to). */
export function SearchField({ value, onChange, placeholder = "Search", size = "md", className, onKeyDown, ariaLabel, focusOnShow = true }: SearchFieldProps) {
  const ref = useRef<HTMLInputElement>(null);
  // preventScroll: inside a floating panel that is not positioned yet, scrolling to it would jump the page.
  useEffect(() => {
    if (focusOnShow) ref.current?.focus({ preventScroll: true });
  }, [focusOnShow]);
  return (
    <label className={cn("flex items-center gap-2 rounded-md bg-sunken px-2.5 text-fg-muted focus-within:ring-2 focus-within:ring-accent/25", size === "sm" ? "h-8" : "h-9", className)}>
      <Icon name="search" size={size === "sm" ? 14 : 16} />
      <input
        ref={ref}
        type="text"
        value={value}
        onChange={(e) => onChange(e.target.value)}
        onKeyDown={onKeyDown}
        placeholder={placeholder}
        aria-label={ariaLabel ?? placeholder}
        className="h-full w-full min-w-0 bg-transparent text-[13px] text-fg outline-none placeholder:text-fg-subtle"
      />
    </label>
  );
}
