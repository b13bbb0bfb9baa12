// The stacked calls and messages charts and the three trend cards.
import { useState } from "react";
import { DASH, minutesText, percentText } from "../../../../lib/analytics";
import { SERIES_COLORS, StackedBars, TrendLine } from "../../../../ui/charts";
import { Select } from "../../../../ui/foundations/Select";
import { CardBody, EmptyLine } from "./CardShell";
import type { CardData } from "./cardProps";
import { CALL_DIRECTION_SERIES, chartBuckets, MESSAGE_DIRECTION_SERIES, MESSAGE_SENDER_SERIES, OUTCOME_SERIES } from "./seriesOf";

export function CallsCard({ data }: { data: CardData }) {
  const [scope, setScope] = useState<"outcome" | "direction">("outcome");
  const series = scope === "outcome" ? OUTCOME_SERIES : CALL_DIRECTION_SERIES;
  const { calls } = data;
  return (
    <CardBody
      title="Calls"
      control={<Select ariaLabel="Split calls" value={scope} options={[{ key: "outcome", label: "By outcome" }, { key: "direction", label: "By direction" }]} onSelect={setScope} />}
    >
      {calls.metrics.total === 0 ? <EmptyLine text="No calls matched." /> : <StackedBars ariaLabel="Calls" series={series} buckets={chartBuckets(calls.buckets, calls.days, series)} />}
    </CardBody>
  );
}

export function MessagesCard({ data }: { data: CardData }) {
  const [scope, setScope] = useState<"direction" | "sender">("direction");
  const series = scope === "direction" ? MESSAGE_DIRECTION_SERIES : MESSAGE_SENDER_SERIES;
  return (
    <CardBody
      title="Messages"
      control={<Select ariaLabel="Split messages" value={scope} options={[{ key: "direction", label: "By direction" }, { key: "sender", label: "By sender" }]} onSelect={setScope} />}
    >
      {data.messages.total === 0 ? <EmptyLine text="No messages matched." /> : <StackedBars ariaLabel="Messages" series={series} buckets={chartBuckets(data.calls.buckets, data.messages.days, series)} />}
    </CardBody>
  );
}

function Trend({ title, value, caption, values, color }: { title: string; value: string; caption: string; values: readonly number[]; color: string }) {
  return (
    <CardBody title={title}>
      <div className="flex flex-col gap-2">
        <div className="flex items-baseline gap-2">
          <span className="text-[26px] leading-[32px] font-semibold tabular-nums" data-trend-value="">
            {value}
          </span>
          <span className="text-[12px] text-fg-muted">{caption}</span>
        </div>
        <TrendLine ariaLabel={title} values={values} color={color} height={96} />
      </div>
    </CardBody>
  );
}

export function AnswerRateCard({ data }: { data: CardData }) {
  const m = data.calls.metrics;
  return <Trend title="Answer rate" value={percentText(m.answered, m.total)} caption="of calls picked up" values={data.calls.answerRate} color={SERIES_COLORS.blue} />;
}

export function TalkTimeCard({ data }: { data: CardData }) {
  return <Trend title="Talk time" value={minutesText(data.calls.metrics.avgTalkSeconds)} caption="average per answered call" values={data.calls.talkTime} color={SERIES_COLORS.teal} />;
}

export function AiCard({ data }: { data: CardData }) {
  const m = data.calls.metrics;
  return (
    <Trend
      title="AI receptionist"
      value={m.answered > 0 ? percentText(m.aiHandled, m.answered) : DASH}
      caption="of answered calls went to the AI"
      values={data.calls.days.map((d) => d.ai ?? 0)}
      color={SERIES_COLORS.violet}
    />
  );
}
