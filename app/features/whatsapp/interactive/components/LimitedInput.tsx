// A text input that stops at its limit (by code point) and shows "{length} / {limit}".
import { codePointLength, cutAt } from "../model/codePoints";
import { cn } from "../../../../ui/foundations/cn";

interface Props {
  label: string;
  value: string;
  limit: number;
  onChange: (value: string) => void;
  placeholder?: string;
  multiline?: boolean;
  hideCount?: boolean;
}

export function LimitedInput({ label, value, limit, onChange, placeholder, multiline, hideCount }: Props) {
  const length = codePointLength(value);
  const className = "min-w-0 flex-1 bg-transparent px-2 text-[13px] outline-none placeholder:text-fg-subtle";
  return (
    <span className="flex items-start rounded-md border border-line bg-surface focus-within:ring-2 focus-within:ring-accent/25">
      {multiline ? (
        <textarea aria-label={label} value={value} placeholder={placeholder} rows={3} onChange={(e) => onChange(cutAt(e.target.value, limit))} className={cn(className, "resize-none py-1.5")} />
      ) : (
        <input aria-label={label} value={value} placeholder={placeholder} onChange={(e) => onChange(cutAt(e.target.value, limit))} className={cn(className, "h-8")} />
      )}
      {hideCount ? null : (
        <span data-count="" data-over={length > limit ? "" : undefined} className={cn("shrink-0 px-2 pt-2 text-[11px] tabular-nums", length >= limit ? "text-danger" : "text-fg-subtle")}>
          {`${length} / ${limit}`}
        </span>
      )}
    </span>
  );
}
