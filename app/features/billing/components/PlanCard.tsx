import { ActionButton } from "../../../ui/foundations/buttons";
import { cn } from "../../../ui/foundations/cn";
import { Icon } from "../../../ui/icons/Icon";
import { listPriceTexts, type PlanCardModel } from "../model/plans";

function Pill({ children }: { children: string }) {
  return <span className="rounded-full bg-accent-soft px-2 text-[11px] leading-[18px] font-medium whitespace-nowrap text-accent">{children}</span>;
}

export function PlanCard({ card, interval, onChoose }: { card: PlanCardModel; interval: "monthly" | "yearly"; onChoose: (card: PlanCardModel) => void }) {
  const price = listPriceTexts(card.listPrice, interval);
  return (
    <article
      aria-label={card.name}
      data-plan-card={card.id}
      data-highlighted={card.highlighted || undefined}
      className={cn(
        "flex min-w-0 flex-1 flex-col gap-4 rounded-[18px] bg-surface p-5",
        card.highlighted ? "border-[1.5px] border-fg shadow-[0_8px_24px_rgb(0_0_0/0.08)]" : "border border-line",
      )}
    >
      <div className="flex flex-col gap-1">
        <div className="flex flex-wrap items-center gap-2">
          <h3 className="text-[16px] leading-[22px] font-semibold">{card.name}</h3>
          {card.badge && <Pill>{card.badge}</Pill>}
        </div>
        {card.tagline && <p className="text-[13px] leading-[18px] text-fg-muted">{card.tagline}</p>}
      </div>
      <div className="flex items-end gap-2">
        <span className="text-[32px] leading-[36px] font-semibold tabular-nums">{price.amount}</span>
        <span className="flex flex-col pb-0.5 text-[12px] leading-[16px] text-fg-muted">
          <span>{price.unit}</span>
          {price.note && <span>{price.note}</span>}
        </span>
      </div>
      <ActionButton variant={card.highlighted ? "primary" : "secondary"} className="h-9 w-full" disabled={card.ctaDisabled} onClick={() => onChoose(card)}>
        {card.ctaLabel}
      </ActionButton>
      <hr className="border-line" />
      <div className="flex flex-col gap-2 text-[13px] leading-[18px]">
        {card.featuresHeading && <span className="font-medium">{card.featuresHeading}</span>}
        <ul className="flex flex-col gap-1.5">
          {card.bullets.map((b) => (
            <li key={b.label} className="flex items-start gap-2">
              <span className="mt-0.5 text-accent">
                <Icon name="check" size={14} />
              </span>
              <span className="flex flex-wrap items-center gap-1.5">
                {b.label}
                {b.badge && <Pill>{b.badge}</Pill>}
              </span>
            </li>
          ))}
        </ul>
      </div>
    </article>
  );
}
