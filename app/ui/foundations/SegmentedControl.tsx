import { useLayoutEffect, useRef, useState, type ReactNode } from "react";
import { cn } from "./cn";

export interface SegmentOption<V extends string> {
  value: V;
  label: ReactNode;
  badge?: ReactNode;
  disabled?: boolean;
}

interface SegmentedControlProps<V extends string> {
  value: V;
  options: readonly SegmentOption<V>[];
  onChange: (value: V) => void;
  size?: "md" | "sm";
  className?: string;
  ariaLabel?: string;
}

export function SegmentedControl<V extends string>({ value, options, onChange, size = "md", className, ariaLabel }: SegmentedControlProps<V>) {
  const trackRef = useRef<HTMLDivElement>(null);
  const [thumb, setThumb] = useState<{ left: number; width: number } | null>(null);

  useLayoutEffect(() => {
    const track = trackRef.current;
    if (!track) return;
    const measure = () => {
      const chosen = track.querySelector<HTMLElement>('[aria-pressed="true"]');
      setThumb(chosen ? { left: chosen.offsetLeft, width: chosen.offsetWidth } : null);
    };
    measure();
    if (typeof ResizeObserver === "undefined") return;
    const observer = new ResizeObserver(measure);
    track.querySelectorAll("button").forEach((b) => observer.observe(b));
    return () => observer.disconnect();
  }, [value, options]);

  return (
    <div
      ref={trackRef}
      role="group"
      aria-label={ariaLabel}
      className={cn("relative inline-flex items-center rounded-full bg-sunken p-0.5", className)}
    >
      {thumb && (
        <span
          aria-hidden
          className="absolute top-0.5 bottom-0.5 rounded-full bg-thumb shadow-sm transition-[left,width] duration-200 motion-reduce:transition-none"
          style={{ left: thumb.left, width: thumb.width }}
        />
      )}
      {options.map((o) => {
        const chosen = o.value === value;
        return (
          <button
            key={o.value}
            type="button"
            aria-pressed={chosen}
            disabled={o.disabled}
            onClick={() => onChange(o.value)}
            className={cn(
              "relative z-[1] inline-flex items-center gap-1.5 rounded-full font-medium whitespace-nowrap transition-colors",
              size === "sm" ? "h-6 px-2.5 text-[12px]" : "h-7 px-3 text-[13px]",
              chosen ? "text-fg" : "text-fg-muted enabled:hover:text-fg",
              "disabled:cursor-default disabled:opacity-40",
            )}
          >
            {o.label}
            {o.badge !== undefined && o.badge !== null && (
              <span className="rounded-full bg-accent-soft px-1.5 text-[11px] leading-[16px] text-accent">{o.badge}</span>
            )}
          </button>
        );
      })}
    </div>
  );
}
