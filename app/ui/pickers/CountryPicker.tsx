import { useEffect, useMemo, useRef, useState } from "react";
import { cn } from "../foundations/cn";
import { FloatingPanel } from "../foundations/FloatingPanel";
import { Icon } from "../icons/Icon";
import { countries as allCountries, filterCountries, flagClass, type Country } from "../inputs/countries";

interface CountryPickerProps {
  value: string | null;
  onChange: (iso: string) => void;
  variant?: "field" | "prefix";
  locked?: boolean;
  placeholder?: string;
  options?: readonly Country[];
  z?: number;
  className?: string;
}

/** A searchable country combo box. */
export function CountryPicker({ value, onChange, variant = "field", locked, placeholder = "Select country", options = allCountries, z, className }: CountryPickerProps) {
  const chosen = options.find((c) => c.iso === value?.toUpperCase()) ?? null;
  const rowRef = useRef<HTMLDivElement>(null);
  const inputRef = useRef<HTMLInputElement>(null);
  const [open, setOpen] = useState(false);
  const [query, setQuery] = useState<string | null>(null);
  const [active, setActive] = useState(0);

  const shownText = query ?? (variant === "prefix" ? chosen?.dialCode ?? "" : chosen?.name ?? "");
  const matches = useMemo(() => filterCountries(options, query ?? ""), [options, query]);
  useEffect(() => {
    setActive(0);
  }, [query]);

  if (locked) {
    return (
      <div className={cn("inline-flex h-9 items-center gap-2 text-[14px] text-fg", className)}>
        {chosen && <span className={cn(flagClass(chosen.iso), "rounded-[2px]")} />}
        <span>{variant === "prefix" ? chosen?.dialCode ?? "+" : chosen?.name ?? ""}</span>
      </div>
    );
  }

  const close = () => {
    setOpen(false);
    setQuery(null);
  };
  const pick = (c: Country) => {
    onChange(c.iso);
    close();
    inputRef.current?.blur();
  };

  return (
    <>
      <div
        ref={rowRef}
        className={cn(
          "flex h-9 items-center gap-2 rounded-md border border-line-strong bg-surface px-2.5 focus-within:border-accent focus-within:ring-2 focus-within:ring-accent/20",
          variant === "prefix" && "w-[120px]",
          className,
        )}
      >
        {chosen ? <span className={cn(flagClass(chosen.iso), "shrink-0 rounded-[2px]")} /> : <Icon name="search" size={16} className="shrink-0 text-fg-subtle" />}
        <input
          ref={inputRef}
          role="combobox"
          aria-expanded={open}
          aria-label={placeholder}
          aria-autocomplete="list"
          className="h-full min-w-0 flex-1 bg-transparent text-[14px] text-fg outline-none placeholder:text-fg-subtle"
          placeholder={placeholder}
          value={shownText}
          onFocus={(e) => {
            e.currentTarget.select();
            setOpen(true);
          }}
          // The list holds no focusable part: focus leaving the box leaves the list too.
          onBlur={close}
          onChange={(e) => {
            setQuery(e.target.value);
            setOpen(true);
          }}
          onKeyDown={(e) => {
            if (e.key === "ArrowDown") {
              e.preventDefault();
              setOpen(true);
              setActive((i) => Math.min(i + 1, matches.length - 1));
            } else if (e.key === "ArrowUp") {
              e.preventDefault();
              setActive((i) => Math.max(i - 1, 0));
            } else if (e.key === "Enter" && open && matches[active]) {
              e.preventDefault();
              pick(matches[active]!);
            }
          }}
        />
        <Icon name="chevronDown" size={14} className="shrink-0 text-fg-muted" />
      </div>
      <FloatingPanel open={open} anchorRef={rowRef} onDismiss={close} width={variant === "prefix" ? 280 : "anchor"} z={z} label="Countries">
        <div role="listbox" className="overflow-y-auto p-1">
          {matches.length === 0 && <p className="px-3 py-4 text-center text-[13px] text-fg-muted">No countries match.</p>}
          {matches.map((c, i) => (
            <div
              key={c.iso}
              role="option"
              aria-selected={c.iso === chosen?.iso}
              data-active={i === active || undefined}
              onPointerDown={(e) => e.preventDefault()}
              onClick={() => pick(c)}
              onMouseEnter={() => setActive(i)}
              className="flex h-8 cursor-default items-center gap-2 rounded-md px-2 text-[13px] data-[active]:bg-hover"
            >
              <span className={cn(flagClass(c.iso), "shrink-0 rounded-[2px]")} />
              <span className="min-w-0 flex-1 truncate">{c.name}</span>
              {variant === "prefix" && <span className="shrink-0 text-fg-muted">{c.dialCode}</span>}
              {c.iso === chosen?.iso && <Icon name="check" size={14} className="shrink-0 text-accent" />}
            </div>
          ))}
        </div>
      </FloatingPanel>
    </>
  );
}
