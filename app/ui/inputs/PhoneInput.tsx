import { useMemo, useRef, useState } from "react";
import { cn } from "../foundations/cn";
import { FloatingPanel } from "../foundations/FloatingPanel";
import { EmptyListLine } from "../foundations/ListRow";
import { SearchField } from "../foundations/SearchField";
import { Icon } from "../icons/Icon";
import { countries, countryByIso, examplePlaceholder, filterCountries, flagClass } from "./countries";

interface PhoneInputProps {
  iso: string;
  onIso: (iso: string) => void;
  national: string;
  onNational: (national: string) => void;
  size?: "default" | "compact";
  locked?: boolean;
  disabled?: boolean;
  required?: boolean;
  autoFocus?: boolean;
  menuZ?: number;
  onKeyDown?: React.KeyboardEventHandler<HTMLInputElement>;
  className?: string;
  ariaLabel?: string;
}

export function PhoneInput({ iso, onIso, national, onNational, size = "default", locked, disabled, required, autoFocus, menuZ, onKeyDown, className, ariaLabel = "Phone number" }: PhoneInputProps) {
  const country = countryByIso(iso);
  const rowRef = useRef<HTMLDivElement>(null);
  const inputRef = useRef<HTMLInputElement>(null);
  const [open, setOpen] = useState(false);
  const [query, setQuery] = useState("");
  const matches = useMemo(() => filterCountries(countries, query), [query]);
  const close = () => {
    setOpen(false);
    setQuery("");
  };

  const countryPart = (
    <>
      {country ? <span className={cn(flagClass(country.iso), "shrink-0 rounded-[2px]")} /> : <Icon name="globe" size={16} />}
      <span className="text-[13px] text-fg">{country?.dialCode ?? "+"}</span>
    </>
  );

  return (
    <>
      <div
        ref={rowRef}
        className={cn(
          "flex items-center rounded-md border border-line-strong bg-surface focus-within:border-accent focus-within:ring-2 focus-within:ring-accent/20",
          size === "compact" ? "h-8" : "h-9",
          disabled && "opacity-60",
          className,
        )}
      >
        {locked ? (
          <span className="flex h-full items-center gap-1.5 pr-2 pl-2.5">{countryPart}</span>
        ) : (
          <button
            type="button"
            disabled={disabled}
            aria-label="Country"
            aria-expanded={open}
            onClick={() => setOpen((o) => !o)}
            className="flex h-full items-center gap-1.5 rounded-l-md pr-1.5 pl-2.5 hover:bg-hover disabled:cursor-not-allowed"
          >
            {countryPart}
            <Icon name="chevronDown" size={12} className="text-fg-muted" />
          </button>
        )}
        <span aria-hidden className="h-4 w-px bg-line-strong" />
        <input
          ref={inputRef}
          type="tel"
          autoComplete="tel-national"
          aria-label={ariaLabel}
          value={national}
          onChange={(e) => onNational(e.target.value)}
          onKeyDown={onKeyDown}
          placeholder={examplePlaceholder(iso) ?? "Phone number"}
          disabled={disabled}
          required={required}
          autoFocus={autoFocus}
          className={cn("h-full min-w-0 flex-1 bg-transparent px-2.5 text-fg outline-none placeholder:text-fg-subtle disabled:cursor-not-allowed", size === "compact" ? "text-[13px]" : "text-[14px]")}
        />
      </div>
      <FloatingPanel open={open && !locked} anchorRef={rowRef} onDismiss={close} z={menuZ} label="Countries" className="min-w-[260px]">
        <div className="border-b border-line p-1.5">
          <SearchField value={query} onChange={setQuery} placeholder="Search countries" size="sm" />
        </div>
        <div role="listbox" className="overflow-y-auto p-1">
          {matches.length === 0 && <EmptyListLine noun="countries" />}
          {matches.map((c) => (
            <button
              key={c.iso}
              type="button"
              role="option"
              aria-selected={c.iso === country?.iso}
              onClick={() => {
                onIso(c.iso);
                close();
                inputRef.current?.focus();
              }}
              className="flex h-8 w-full items-center gap-2 rounded-md px-2 text-left text-[13px] hover:bg-hover aria-selected:bg-selected"
            >
              <span className={cn(flagClass(c.iso), "shrink-0 rounded-[2px]")} />
              <span className="min-w-0 flex-1 truncate">{c.name}</span>
              <span className="shrink-0 text-fg-muted">{c.dialCode}</span>
            </button>
          ))}
        </div>
      </FloatingPanel>
    </>
  );
}
