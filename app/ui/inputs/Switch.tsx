import { cn } from "../foundations/cn";

interface SwitchProps {
  checked: boolean;
  onChange: (checked: boolean) => void;
  label: string;
  disabled?: boolean;
  size?: "md" | "sm";
}

/** An on/off switch: a pill track with a sliding knob. */
export function Switch({ checked, onChange, label, disabled, size = "md" }: SwitchProps) {
  const small = size === "sm";
  return (
    <button
      type="button"
      role="switch"
      aria-checked={checked}
      aria-label={label}
      disabled={disabled}
      onClick={() => onChange(!checked)}
      className={cn(
        "relative inline-flex shrink-0 items-center rounded-full transition-colors duration-150 focus-visible:outline-2 focus-visible:outline-offset-2 focus-visible:outline-accent disabled:cursor-not-allowed disabled:opacity-50",
        small ? "h-4 w-7" : "h-5 w-9",
        checked ? "bg-accent" : "bg-line-strong",
      )}
    >
      <span
        aria-hidden
        className={cn(
          "absolute rounded-full bg-white shadow-sm transition-transform duration-150 motion-reduce:transition-none",
          small ? "top-0.5 left-0.5 size-3" : "top-0.5 left-0.5 size-4",
          checked && (small ? "translate-x-3" : "translate-x-4"),
        )}
      />
    </button>
  );
}
