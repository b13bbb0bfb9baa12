import { useId, type ReactNode } from "react";
import { Icon } from "../icons/Icon";
import { cn } from "./cn";
import { Menu, MenuItem, type MenuWidth } from "./Menu";

export interface SelectOption<K extends string> {
  key: K;
  label: ReactNode;
  hint?: ReactNode;
}

interface SelectProps<K extends string> {
  value: K | null | undefined;
  options: readonly SelectOption<K>[];
  onSelect: (key: K) => void;
  align?: "start" | "center" | "end";
  /** Shown when the value matches no option. */
  label?: ReactNode;
  menuWidth?: MenuWidth;
  z?: number;
  className?: string;
  ariaLabel?: string;
  /** Shown but closed: the menu does not open. */
  disabled?: boolean;
}

export function Select<K extends string>({ value, options, onSelect, align = "end", label, menuWidth = "menu", z, className, ariaLabel, disabled }: SelectProps<K>) {
  const chosen = options.find((o) => o.key === value);
  // Named by the label, then the value on show: what a screen reader says holds what is seen.
  const id = useId();
  return (
    <>
      {ariaLabel && (
        <span id={`${id}-label`} hidden>
          {ariaLabel}
        </span>
      )}
      <Menu
        align={align}
        width={menuWidth}
        z={z}
        disabled={disabled}
        trigger={
          <button
            type="button"
            aria-labelledby={ariaLabel ? `${id}-label ${id}-value` : undefined}
            disabled={disabled}
            className={cn(
              "inline-flex h-8 max-w-full items-center gap-1.5 rounded-md border border-line-strong bg-surface px-2.5 text-[13px] text-fg enabled:hover:bg-hover disabled:opacity-60 data-[popup-open]:bg-hover",
              className,
            )}
          >
            <span id={`${id}-value`} className="min-w-0 truncate">
              {chosen?.label ?? label ?? value ?? ""}
            </span>
            <Icon name="chevronDown" size={14} className="shrink-0 text-fg-muted" />
          </button>
        }
      >
        {options.map((o) => (
          <MenuItem key={o.key} onSelect={() => onSelect(o.key)} className={o.hint ? "py-1" : undefined}>
            <span className="flex items-center gap-2">
              <span className="flex min-w-0 flex-1 flex-col">
                <span className="truncate">{o.label}</span>
                {o.hint && <span className="truncate text-[12px] leading-[16px] text-fg-muted">{o.hint}</span>}
              </span>
              {o.key === value && <Icon name="check" size={14} className="shrink-0 text-accent" label="Selected" />}
            </span>
          </MenuItem>
        ))}
      </Menu>
    </>
  );
}
