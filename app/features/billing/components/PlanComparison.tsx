import { ActionButton } from "../../../ui/foundations/buttons";
import { Tooltip } from "../../../ui/foundations/Tooltip";
import { Icon } from "../../../ui/icons/Icon";
import { comparisonCell, listPriceTexts, type FeatureGroup, type PlanCardModel, type PricingFeature } from "../model/plans";

function Cell({ feature, planName }: { feature: PricingFeature; planName: string }) {
  const cell = comparisonCell(feature, planName);
  if (cell.kind === "included")
    return (
      <span role="img" aria-label="Included" className="text-accent">
        <Icon name="check" size={16} />
      </span>
    );
  return <span className={cell.kind === "none" ? "text-fg-subtle" : undefined}>{cell.kind === "text" ? cell.label : "—"}</span>;
}

function FeatureName({ feature }: { feature: PricingFeature }) {
  const name = <span className="underline decoration-fg-subtle decoration-dotted underline-offset-4">{feature.name}</span>;
  if (!feature.description) return name;
  return (
    <Tooltip size="prose" label={<span className="block max-w-[280px] font-normal whitespace-normal">{feature.description}</span>}>
      <button type="button" className="cursor-help text-left">
        {name}
      </button>
    </Tooltip>
  );
}

export function PlanComparison({ groups, cards, interval, onChoose }: { groups: FeatureGroup[]; cards: PlanCardModel[]; interval: "monthly" | "yearly"; onChoose: (card: PlanCardModel) => void }) {
  if (groups.length === 0 || cards.length === 0) return null;
  const columns = `minmax(160px,1.4fr) repeat(${cards.length}, minmax(96px,1fr))`;
  return (
    <section aria-label="Compare plans" className="flex flex-col text-[13px] leading-[18px]">
      <div role="table" aria-label="Compare plans" className="min-w-0">
        <div role="row" className="sticky top-0 z-[1] grid items-end gap-3 border-b border-line bg-raised py-3" style={{ gridTemplateColumns: columns }}>
          <span role="columnheader" className="text-[16px] font-semibold">
            Compare plans
          </span>
          {cards.map((card) => (
            <span role="columnheader" key={card.id} className="flex flex-col gap-1">
              <span className="font-semibold">{card.name}</span>
              <span className="text-[12px] text-fg-muted">{listPriceTexts(card.listPrice, interval).short}</span>
              <ActionButton variant={card.highlighted ? "primary" : "secondary"} className="h-7 max-lg:hidden" disabled={card.ctaDisabled} onClick={() => onChoose(card)}>
                {card.ctaLabel}
              </ActionButton>
            </span>
          ))}
        </div>
        {groups.map((group) => (
          <div role="rowgroup" key={group.name} aria-label={group.name}>
            <div role="row" className="pt-5 pb-2 text-[12px] font-semibold tracking-wide text-fg-muted uppercase">
              <span role="rowheader">{group.name}</span>
            </div>
            {group.features.map((feature) => (
              <div role="row" key={feature.slug} className="grid items-center gap-3 border-b border-line py-2.5" style={{ gridTemplateColumns: columns }}>
                <span role="rowheader">
                  <FeatureName feature={feature} />
                </span>
                {cards.map((card) => (
                  <span role="cell" key={card.id}>
                    <Cell feature={feature} planName={card.name} />
                  </span>
                ))}
              </div>
            ))}
          </div>
        ))}
      </div>
    </section>
  );
}
