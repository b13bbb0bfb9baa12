// Missed callers, lines, call lengths, channels and top callers.
import { useState } from "react";
import { percentText, type Direction } from "../../../../lib/analytics";
import { BarRows, SERIES_COLORS, ShareBar, type ChartSeries } from "../../../../ui/charts";
import { ActionButton } from "../../../../ui/foundations/buttons";
import { Avatar } from "../../../../ui/foundations/Avatar";
import { activityLabel } from "../../../../lib/time/relativeTime";
import { Select } from "../../../../ui/foundations/Select";
import { displayNumber } from "../../../../lib/phone/phoneNumbers";
import { CardBody, EmptyLine } from "./CardShell";
import type { CardData } from "./cardProps";

const share = (n: number, of: number) => (of > 0 ? (n / of) * 100 : 0);

export function MissedCard({ data }: { data: CardData }) {
  const callers = [...data.calls.breakdowns.missedCallers.values()].sort((a, b) => b.last - a.last);
  return (
    <CardBody title="Missed, not called back">
      {callers.length === 0 ? (
        <EmptyLine text="Every missed caller has been rung back." />
      ) : (
        <div className="flex flex-col gap-3">
          <p className="flex items-baseline gap-2">
            <span className="text-[26px] leading-[32px] font-semibold tabular-nums">{callers.length}</span>
            <span className="text-[12px] text-fg-muted">missed callers nobody has rung back</span>
          </p>
          <ul className="flex flex-col divide-y divide-line">
            {callers.slice(0, 4).map((c) => {
              const name = data.contactName(c.number) ?? displayNumber(c.number);
              return (
                <li key={c.number} className="flex items-center gap-2.5 py-2" data-missed-caller={c.number}>
                  <Avatar name={name} size={28} />
                  <span className="flex min-w-0 flex-1 flex-col">
                    <span className="truncate text-[13px] font-medium">{name}</span>
                    <span className="truncate text-[12px] text-fg-muted">
                      {c.missed === 1 ? "Missed once" : `Missed ${c.missed} times`} · {activityLabel(c.last)}
                    </span>
                  </span>
                  <ActionButton variant="secondary" onClick={() => data.startCall(c.number)}>
                    Call back
                  </ActionButton>
                </li>
              );
            })}
          </ul>
        </div>
      )}
    </CardBody>
  );
}

export function ByLineCard({ data }: { data: CardData }) {
  const [by, setBy] = useState<"calls" | "rate">("calls");
  const lines = [...data.calls.breakdowns.lines].map(([id, l]) => ({ id, ...l, rate: l.calls > 0 ? Math.round((l.answered / l.calls) * 100) : 0 }));
  lines.sort((a, b) => (by === "calls" ? b.calls - a.calls : b.rate - a.rate));
  const largest = Math.max(0, ...lines.map((l) => l.calls));
  return (
    <CardBody title="By line" control={<Select ariaLabel="Sort lines" value={by} options={[{ key: "calls", label: "Calls" }, { key: "rate", label: "Answer rate" }]} onSelect={setBy} />}>
      {lines.length === 0 ? (
        <EmptyLine text="No calls matched." />
      ) : (
        <BarRows
          color={SERIES_COLORS.blue}
          rows={lines.map((l) => {
            const line = data.line(l.id);
            return {
              key: l.id,
              label: line?.name || "Removed number",
              detail: `${line ? displayNumber(line.e164) : "—"} · ${l.rate}% answered`,
              value: by === "calls" ? l.calls : `${l.rate}%`,
              share: by === "calls" ? share(l.calls, largest) : l.rate,
            };
          })}
        />
      )}
    </CardBody>
  );
}

const BANDS = ["Under 1 min", "1–5 min", "5–15 min", "Over 15 min"];
const BAND_SERIES: ChartSeries[] = BANDS.map((label, i) => ({ key: String(i), label, color: [SERIES_COLORS.teal, SERIES_COLORS.blue, SERIES_COLORS.violet, SERIES_COLORS.amber][i]! }));

function ShareRows({ series, values }: { series: readonly ChartSeries[]; values: readonly number[] }) {
  const total = values.reduce((a, b) => a + b, 0);
  return (
    <div className="flex flex-col gap-3">
      <ShareBar series={series} values={values} />
      <ul className="flex flex-col gap-1.5 text-[13px]">
        {series.map((s, i) => (
          <li key={s.key} className="flex items-center gap-2" data-share-row={s.label}>
            <span className="size-2 rounded-full" style={{ background: s.color }} />
            <span className="flex-1">{s.label}</span>
            <span className="text-fg-muted tabular-nums">{values[i] === 1 ? "1 call" : `${values[i]} calls`}</span>
            <span className="w-10 text-right tabular-nums">{percentText(values[i] ?? 0, total)}</span>
          </li>
        ))}
      </ul>
    </div>
  );
}

export function CallLengthCard({ data }: { data: CardData }) {
  const [which, setWhich] = useState<"all" | Direction>("all");
  const values = data.calls.breakdowns.lengths[which];
  return (
    <CardBody
      title="Call length"
      control={<Select ariaLabel="Calls to band" value={which} options={[{ key: "all", label: "All calls" }, { key: "incoming", label: "Inbound" }, { key: "outgoing", label: "Outbound" }]} onSelect={setWhich} />}
    >
      {values.every((v) => v === 0) ? <EmptyLine text="No calls matched." /> : <ShareRows series={BAND_SERIES} values={values} />}
    </CardBody>
  );
}

const CHANNEL_SERIES: ChartSeries[] = [
  { key: "pstn", label: "Phone", color: SERIES_COLORS.blue },
  { key: "whatsapp", label: "WhatsApp", color: SERIES_COLORS.green },
  { key: "internal", label: "Teammate calls", color: SERIES_COLORS.violet },
];

export function ChannelCard({ data }: { data: CardData }) {
  const c = data.calls.breakdowns.channel;
  const values = [c.pstn, c.whatsapp, c.internal];
  return <CardBody title="Channel">{values.every((v) => v === 0) ? <EmptyLine text="No calls matched." /> : <ShareRows series={CHANNEL_SERIES} values={values} />}</CardBody>;
}

export function TopCallersCard({ data }: { data: CardData }) {
  const [direction, setDirection] = useState<Direction>("incoming");
  const top = [...data.calls.breakdowns.callers[direction].values()].sort((a, b) => b.calls - a.calls || b.last - a.last).slice(0, 5);
  const first = top[0]?.calls ?? 0;
  return (
    <CardBody
      title="Top callers"
      control={<Select ariaLabel="Direction of calls" value={direction} options={[{ key: "incoming", label: "Inbound" }, { key: "outgoing", label: "Outbound" }]} onSelect={setDirection} />}
    >
      {top.length === 0 ? (
        <EmptyLine text="No calls matched." />
      ) : (
        <BarRows
          color={SERIES_COLORS.teal}
          rows={top.map((c) => {
            const contact = data.contactName(c.number);
            return {
              key: c.number,
              label: contact ?? displayNumber(c.number),
              detail: `${contact ? "Contact" : "Not saved"}${c.missed > 0 ? ` · ${c.missed} missed` : ` · last called ${activityLabel(c.last)}`}`,
              value: c.calls === 1 ? "1 call" : `${c.calls} calls`,
              share: share(c.calls, first),
            };
          })}
        />
      )}
    </CardBody>
  );
}
