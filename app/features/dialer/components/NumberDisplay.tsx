// The number as one line (the contact's name when the number is theirs, else
// formatted as typed) with the transparent number field laid over it.
import { useEffect, useRef } from "react";
import { cn } from "../../../ui/foundations/cn";
import { formatForLine } from "../../../lib/phone/phoneNumbers";

export interface NumberDisplayProps {
  text: string;
  contactName: string | null;
  fromLine: string | null;
  fieldError: string | null;
  onChange(text: string): void;
  onEnter(): void;
  autoFocus?: boolean;
}

export function NumberDisplay({ text, contactName, fromLine, fieldError, onChange, onEnter, autoFocus }: NumberDisplayProps) {
  const input = useRef<HTMLInputElement | null>(null);
  useEffect(() => {
    if (autoFocus) input.current?.focus();
  }, [autoFocus]);
  const shown = contactName ?? formatForLine(text, fromLine);
  return (
    <div className="flex flex-col items-center gap-1 px-6">
      <div className="relative h-11 w-full">
        <div
          aria-hidden
          data-number-display=""
          className={cn(
            "pointer-events-none absolute inset-0 flex items-center justify-center truncate text-[28px] leading-none font-medium tracking-tight transition-opacity duration-200",
            text ? "text-fg opacity-100" : "opacity-0",
          )}
        >
          {shown}
        </div>
        <div
          aria-hidden
          className={cn("pointer-events-none absolute inset-0 flex items-center justify-center text-[22px] text-fg-subtle transition-opacity duration-200", text ? "opacity-0" : "opacity-100")}
        >
          Enter a number
        </div>
        <input
          ref={input}
          aria-label="Phone number"
          aria-invalid={fieldError ? true : undefined}
          aria-describedby={fieldError ? "dialer-number-error" : undefined}
          inputMode="tel"
          autoComplete="off"
          value={text}
          onChange={(e) => onChange(e.target.value)}
          onKeyDown={(e) => {
            if (e.key === "Enter") {
              e.preventDefault();
              onEnter();
            }
          }}
          className="absolute inset-0 w-full bg-transparent text-center text-[28px] text-transparent caret-accent outline-none"
        />
      </div>
      <p id="dialer-number-error" role={fieldError ? "alert" : undefined} className={cn("h-4 text-[12px] leading-4 text-danger", !fieldError && "invisible")}>
        {fieldError ?? ""}
      </p>
    </div>
  );
}
