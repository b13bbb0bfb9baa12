import { displayNumber, countryOfNumber } from "../../../lib/phone/phoneNumbers";
import { cn } from "../../../ui/foundations/cn";
import { Tooltip } from "../../../ui/foundations/Tooltip";
import { Icon } from "../../../ui/icons/Icon";
import { isIncluded, type PoolNumber } from "./model";
import type { PoolSearch } from "./usePoolSearch";

export function CapabilityIcons({ capability }: { capability: readonly string[] }) {
  return (
    <span className="flex items-center gap-1.5 text-fg-muted">
      {capability.includes("call") && (
        <Tooltip label="Voice calls">
          <span tabIndex={0} aria-label="Voice calls" className="inline-flex">
            <Icon name="phone" size={14} />
          </span>
        </Tooltip>
      )}
      {capability.includes("sms") && (
        <Tooltip label="SMS">
          <span tabIndex={0} aria-label="SMS" className="inline-flex">
            <Icon name="chatBubble" size={14} />
          </span>
        </Tooltip>
      )}
    </span>
  );
}

export interface PoolListProps {
  pool: PoolSearch;
  selected: string | null;
  onSelect: (number: PoolNumber) => void;
  /** Show the loading rows (no country chosen yet while suggestions exist). */
  waiting?: boolean;
  className?: string;
}

/**
 * The numbers of a pool search as selectable rows, with the price or
 * "Included", and "See more numbers" while the service has more.
 */
export function PoolList({ pool, selected, onSelect, waiting = false, className }: PoolListProps) {
  if (waiting || pool.isLoading) {
    return (
      <div aria-busy="true" aria-label="Loading numbers" data-pool-loading="" className={cn("flex flex-col gap-1.5", className)}>
        {Array.from({ length: 5 }, (_, i) => (
          <div key={i} className="h-10 animate-pulse rounded-md bg-hover" />
        ))}
      </div>
    );
  }
  if (pool.isError && pool.numbers.length === 0) return <p className={cn("py-6 text-center text-[13px] text-danger", className)}>Could not load numbers. Try again.</p>;
  if (pool.numbers.length === 0) return <p className={cn("py-6 text-center text-[13px] text-fg-muted", className)}>No numbers match. Try another country or fewer digits.</p>;
  return (
    <div className={cn("flex min-h-0 flex-col gap-1 overflow-y-auto", className)}>
      <div role="radiogroup" aria-label="Numbers" aria-busy={pool.replacing || undefined} className={cn("flex flex-col gap-1", pool.replacing && "opacity-60")}>
        {pool.numbers.map((n) => {
          const included = isIncluded(countryOfNumber(n.e164), pool.included);
          const checked = n.id === selected;
          return (
            <button
              key={n.id}
              type="button"
              role="radio"
              aria-checked={checked}
              // The rows of a list being replaced stay in view but cannot be picked.
              disabled={pool.replacing}
              data-offer={n.id}
              onClick={() => onSelect(n)}
              className={cn(
                "flex h-10 shrink-0 items-center gap-3 rounded-md border px-3 text-left text-[13px] disabled:cursor-default",
                checked ? "border-accent bg-accent-soft" : "border-line enabled:hover:bg-hover",
              )}
            >
              <span className={cn("flex size-4 shrink-0 items-center justify-center rounded-full border", checked ? "border-accent" : "border-line-strong")}>
                {checked && <span className="size-2 rounded-full bg-accent" />}
              </span>
              <span className="min-w-0 flex-1 truncate font-medium tabular-nums">{displayNumber(n.e164)}</span>
              <CapabilityIcons capability={n.capability ?? []} />
              <span className={cn("w-[72px] shrink-0 text-right", included ? "font-medium text-green-700 dark:text-green-400" : "text-fg-muted")}>
                {included ? "Included" : `$${n.monthly_price_usd}/mo`}
              </span>
            </button>
          );
        })}
      </div>
      {pool.hasMore && (
        <button type="button" disabled={pool.loadingMore} onClick={pool.more} className="self-center py-1.5 text-[13px] font-medium text-accent hover:underline disabled:opacity-60">
          {pool.loadingMore ? "Loading…" : "See more numbers"}
        </button>
      )}
    </div>
  );
}
