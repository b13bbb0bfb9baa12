import type { ReactionChip } from "../../lib/reactions/overlay";

/** Chips under a bubble; the count shows above one. */
export function ReactionChips({ chips, onPick, align }: { chips: readonly ReactionChip[]; onPick?: (emoji: string) => void; align: "start" | "end" }) {
  if (chips.length === 0) return null;
  return (
    <div data-reactions="" className={`relative z-[1] -mt-1.5 flex flex-wrap gap-1 px-1 ${align === "end" ? "justify-end" : "justify-start"}`}>
      {chips.map((chip) => (
        <button
          key={chip.emoji}
          type="button"
          data-mine={chip.mine ? "" : undefined}
          disabled={!onPick}
          aria-label={`${chip.emoji} ${chip.count}`}
          onClick={(event) => {
            event.stopPropagation();
            onPick?.(chip.emoji);
          }}
          className={`inline-flex h-[22px] items-center gap-1 rounded-full border px-1.5 text-[12px] leading-none shadow-sm ${
            chip.mine ? "border-accent/50 bg-accent-soft text-fg" : "border-line bg-raised text-fg"
          }`}
        >
          <span>{chip.emoji}</span>
          {chip.count > 1 ? <span className="tabular-nums text-fg-muted">{chip.count}</span> : null}
        </button>
      ))}
    </div>
  );
}
