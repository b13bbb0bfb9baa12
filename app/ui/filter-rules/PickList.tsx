import { Popover } from "@base-ui/react/popover";
import { useMemo, useState, type ReactElement, type ReactNode } from "react";
import { cn } from "../foundations/cn";
import { SearchField } from "../foundations/SearchField";
import { Icon } from "../icons/Icon";

export interface PickItem {
  id: string;
  label: string;
  leading?: ReactNode;
  detail?: string;
}

interface PickListProps {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  trigger: ReactElement;
  items: readonly PickItem[];
  chosen: readonly string[];
  onPick: (id: string) => void;
  placeholder: string;
  /** Several can be chosen; the list stays open after a pick. */
  multiple?: boolean;
  width?: number;
  z: number;
  label: string;
}

/** A searchable list in a popover: one pick closes it, or several with check marks. */
export function PickList({ open, onOpenChange, trigger, items, chosen, onPick, placeholder, multiple = false, width = 240, z, label }: PickListProps) {
  const [query, setQuery] = useState("");
  const shown = useMemo(() => {
    const q = query.trim().toLowerCase();
    return q ? items.filter((i) => i.label.toLowerCase().includes(q) || (i.detail ?? "").toLowerCase().includes(q)) : items;
  }, [items, query]);
  return (
    <Popover.Root
      open={open}
      onOpenChange={(next) => {
        if (!next) setQuery("");
        onOpenChange(next);
      }}
    >
      <Popover.Trigger render={trigger} />
      <Popover.Portal>
        <Popover.Positioner side="bottom" align="start" sideOffset={4} collisionPadding={8} style={{ zIndex: z }}>
          <Popover.Popup aria-label={label} className="flex max-h-[320px] flex-col gap-1 overflow-hidden rounded-lg border border-line bg-raised p-1 text-fg shadow-pop outline-none" style={{ width }}>
            <SearchField size="sm" value={query} onChange={setQuery} placeholder={placeholder} />
            <div role="listbox" aria-multiselectable={multiple || undefined} className="min-h-0 overflow-y-auto">
              {shown.map((item) => {
                const picked = chosen.includes(item.id);
                return (
                  <button
                    key={item.id}
                    type="button"
                    role="option"
                    aria-selected={picked}
                    onClick={() => {
                      onPick(item.id);
                      if (!multiple) onOpenChange(false);
                    }}
                    className={cn("flex min-h-7 w-full items-center gap-2 rounded-md px-2 py-1 text-left text-[13px] hover:bg-hover max-sm:min-h-11")}
                  >
                    {item.leading && <span className="flex shrink-0 items-center text-fg-muted">{item.leading}</span>}
                    <span className="min-w-0 flex-1 truncate">{item.label}</span>
                    {item.detail && <span className="shrink-0 text-[12px] text-fg-subtle">{item.detail}</span>}
                    {picked && <Icon name="check" size={14} className="shrink-0 text-accent" />}
                  </button>
                );
              })}
              {shown.length === 0 && <p className="px-2 py-1.5 text-[12px] text-fg-subtle">No matches</p>}
            </div>
          </Popover.Popup>
        </Popover.Positioner>
      </Popover.Portal>
    </Popover.Root>
  );
}
