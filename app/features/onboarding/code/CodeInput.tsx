import { OTPInput, REGEXP_ONLY_DIGITS, type SlotProps } from "input-otp";
import { cn } from "../../../ui/foundations/cn";
import { CODE_LENGTH, codeFromPaste } from "./codeFromPaste";

interface CodeInputProps {
  value: string;
  onChange: (code: string) => void;
  autoFocus?: boolean;
  disabled?: boolean;
}

/**
 * Six boxes for the digits of a mailed or texted code. The boxes are drawn
 * beside the real (hidden) input and carry the typed digits as text, so they
 * are marked private: session recording masks them as it masks inputs.
 */
export function CodeInput({ value, onChange, autoFocus, disabled }: CodeInputProps) {
  return (
    <OTPInput
      value={value}
      onChange={(next) => onChange(next.replace(/\D/g, ""))}
      maxLength={CODE_LENGTH}
      pattern={REGEXP_ONLY_DIGITS}
      pasteTransformer={codeFromPaste}
      inputMode="numeric"
      autoComplete="one-time-code"
      aria-label="Verification code"
      autoFocus={autoFocus}
      disabled={disabled}
      containerClassName="flex items-center gap-2 has-[:disabled]:opacity-60"
      render={({ slots }) => (
        <div data-private="" className="ph-no-capture flex items-center gap-2">
          {slots.map((slot, index) => (
            <CodeBox key={index} {...slot} />
          ))}
        </div>
      )}
    />
  );
}

function CodeBox({ char, isActive, hasFakeCaret }: SlotProps) {
  return (
    <div
      data-code-box=""
      className={cn(
        "relative flex h-12 w-11 items-center justify-center rounded-md border bg-surface text-[20px] font-semibold text-fg transition",
        isActive ? "border-accent ring-2 ring-accent/20" : "border-line-strong",
      )}
    >
      {char}
      {hasFakeCaret && <span aria-hidden className="absolute h-5 w-px animate-pulse bg-fg" />}
    </div>
  );
}
