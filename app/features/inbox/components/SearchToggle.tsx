import { useEffect, useRef, useState } from "react";
import { PlainButton } from "../../../ui/foundations/buttons";
import { Icon } from "../../../ui/icons/Icon";

/** A "Search" button that opens into a field; Escape clears and closes it, leaving it empty closes it. */
export function SearchToggle({ value, onChange }: { value: string; onChange: (text: string) => void }) {
  const [open, setOpen] = useState(value !== "");
  const input = useRef<HTMLInputElement>(null);
  useEffect(() => {
    if (open) input.current?.focus({ preventScroll: true });
  }, [open]);
  if (!open) {
    return (
      <PlainButton aria-label="Search" onClick={() => setOpen(true)} className="flex size-7 items-center justify-center rounded-md text-fg-muted hover:bg-hover hover:text-fg">
        <Icon name="search" size={15} />
      </PlainButton>
    );
  }
  return (
    <label className="flex h-7 min-w-0 flex-1 items-center gap-1.5 rounded-md bg-sunken px-2 text-fg-muted focus-within:ring-2 focus-within:ring-accent/25">
      <Icon name="search" size={13} />
      <input
        ref={input}
        type="text"
        value={value}
        placeholder="Search"
        aria-label="Search"
        onChange={(e) => onChange(e.target.value)}
        onKeyDown={(e) => {
          if (e.key === "Escape") {
            e.preventDefault();
            onChange("");
            setOpen(false);
          }
        }}
        onBlur={(e) => {
          if (e.currentTarget.value === "") setOpen(false);
        }}
        className="h-full min-w-0 flex-1 bg-transparent text-[13px] text-fg outline-none placeholder:text-fg-subtle"
      />
      {value !== "" && (
        <PlainButton
          aria-label="Clear search"
          onMouseDown={(e) => e.preventDefault()}
          onClick={() => {
            onChange("");
            input.current?.focus();
          }}
          className="flex size-5 items-center justify-center rounded text-fg-subtle hover:text-fg"
        >
          <Icon name="close" size={12} />
        </PlainButton>
      )}
    </label>
  );
}
