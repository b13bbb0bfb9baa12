// Busiest times: calls by local hour and weekday.
import { busiestCell, heatHours, heatShade, hourLabel, WEEKDAY_NAMES, WEEKDAYS } from "../../../../lib/analytics";
import { HeatGrid, SERIES_COLORS } from "../../../../ui/charts";
import { CardBody, EmptyLine } from "./CardShell";
import type { CardData } from "./cardProps";

const callsText = (n: number) => (n === 1 ? "1 call" : `${n} calls`);

export function BusiestCard({ data }: { data: CardData }) {
  const { heat } = data.calls;
  const hours = heatHours(heat);
  const best = busiestCell(heat);
  return (
    <CardBody title="Busiest times" control={best && <span className="text-[12px] text-fg-muted" data-busiest="">{`Busiest: ${WEEKDAY_NAMES[best.day]}, ${hourLabel(best.hour)} · ${best.count}`}</span>}>
      {!best ? (
        <EmptyLine text="No calls matched." />
      ) : (
        <HeatGrid
          rows={hours.map(hourLabel)}
          columns={WEEKDAYS}
          color={SERIES_COLORS.blue}
          countText={callsText}
          cells={hours.map((h) => WEEKDAYS.map((_d, day) => ({ count: heat[h]![day]!, shade: heatShade(heat[h]![day]!, best.count), label: `${WEEKDAY_NAMES[day]}, ${hourLabel(h)}` })))}
        />
      )}
    </CardBody>
  );
}
