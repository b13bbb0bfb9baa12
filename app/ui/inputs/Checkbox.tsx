import { Icon } from "../icons/Icon";
import { cn } from "../foundations/cn";

interface CheckboxProps {
  checked: boolean;
  tone?: "primary" | "green";
  size?: "md" | "sm";
  className?: string;
}

/** A square check mark; the row around it owns the click and the role. */
export function Checkbox({ checked, tone = "primary", size = "md", className }: CheckboxProps) {
  const px = size === "sm" ? 16 : 20;
  return (
    <span
      aria-hidden={!checked}
      data-checked={checked || undefined}
      className={cn(
        "inline-flex shrink-0 items-center justify-center rounded-[5px] border transition-colors",
        checked
          ? tone === "green"
            ? "border-success bg-success text-white"
            : "border-accent bg-accent text-accent-fg"
          : "border-line-strong bg-surface",
        className,
      )}
      style={{ width: px, height: px }}
    >
      {checked && <Icon name="check" size={px - 4} strokeWidth={2.5} label="Selected" />}
    </span>
  );
}
