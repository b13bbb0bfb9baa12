// The live monitor of one queue: figures, who waits, who talks, the agents,
// then the last 30 days.
import { useMemo } from "react";
import { useTableStore } from "../../../lib/db";
import { useTeamDirectory } from "../../../lib/numbers/useTeamDirectory";
import { agentsInOrder, agentStatus, dayLabel, everyDay, minutesSeconds, queueRates } from "../../../lib/queues";
import { FigureRow, SERIES_COLORS, StackedBars } from "../../../ui/charts";
import { Avatar } from "../../../ui/foundations/Avatar";
import { cn } from "../../../ui/foundations/cn";
import { displayNumber } from "../../../lib/phone/phoneNumbers";
import { queueRowsStore } from "../hooks/queueRows";
import { useQueueLive, useQueueStats } from "../hooks/useQueueLive";

const DOT: Record<string, string> = { green: "bg-[#2fa866]", amber: "bg-[#e0a030]", red: "bg-[#e0565b]", grey: "bg-[#8a8f98]" };
const caller = (from: string | null) => (from ? displayNumber(from) : "Unknown caller");

function Section({ title, empty, count, children }: { title: string; empty: string; count: number; children: React.ReactNode }) {
  return (
    <section className="flex flex-col gap-2 rounded-lg border border-line bg-surface p-3" aria-label={title}>
      <h3 className="text-[13px] font-semibold">{title}</h3>
      {count === 0 ? <p className="text-[13px] text-fg-muted">{empty}</p> : <ul className="flex flex-col divide-y divide-line">{children}</ul>}
    </section>
  );
}

export function QueueMonitor({ queueId }: { queueId: string }) {
  const { records } = useTableStore(queueRowsStore);
  const row = records.find((r) => r.serverId === queueId);
  const directory = useTeamDirectory();
  const live = useQueueLive(queueId);
  const available = live.agents.filter((a) => a.unreachable === null).length;
  const name = (id: string | null) => (id ? (directory.member(id)?.name?.trim() ?? null) : null);
  return (
    <div className="@container flex flex-col gap-4" data-queue-monitor={queueId}>
      <header className="flex items-center gap-2">
        <span className="text-[22px]" aria-hidden>
          {row?.emoji || "🎧"}
        </span>
        <h2 className="text-[18px] font-semibold">{row?.name || "Queue"}</h2>
        {live.behind && (
          <span role="status" className="ml-auto text-[12px] text-fg-muted" data-queue-behind="">
            Not up to date — trying again
          </span>
        )}
      </header>
      <FigureRow
        figures={[
          { label: "Waiting", value: live.waiting.length },
          { label: "Longest wait", value: live.waiting[0] ? minutesSeconds(live.waiting[0].waitingSeconds) : "—" },
          { label: "On calls", value: live.inProgress.length },
          { label: "Agents available", value: available, detail: live.agents.length > 0 ? `of ${live.agents.length}` : undefined },
        ]}
      />
      <div className="grid gap-3 @2xl:grid-cols-3">
        <Section title="Waiting" empty="Nobody is on hold." count={live.waiting.length}>
          {live.waiting.map((w, i) => (
            <li key={w.callLogId} className="flex items-center gap-2 py-1.5 text-[13px]" data-waiting={w.callLogId}>
              <span className="w-5 text-fg-subtle tabular-nums">{i + 1}</span>
              <span className="min-w-0 flex-1 truncate">{caller(w.from)}</span>
              <span className="text-fg-muted tabular-nums">{minutesSeconds(w.waitingSeconds)}</span>
            </li>
          ))}
        </Section>
        <Section title="On calls" empty="No calls in progress." count={live.inProgress.length}>
          {live.inProgress.map((c) => {
            const m = c.agentUserId ? directory.member(c.agentUserId) : null;
            return (
              <li key={c.callLogId} className="flex items-center gap-2 py-1.5 text-[13px]" data-in-progress={c.callLogId}>
                <Avatar name={m?.name} email={m?.email} photoUrl={m?.photoUrl} teammate size={22} />
                <span className="flex min-w-0 flex-1 flex-col">
                  <span className="truncate">{caller(c.from)}</span>
                  <span className="truncate text-[12px] text-fg-muted">{name(c.agentUserId) || "—"}</span>
                </span>
                <span className="text-fg-muted tabular-nums">{minutesSeconds(c.connectedSeconds)}</span>
              </li>
            );
          })}
        </Section>
        <Section title="Agents" empty="Nobody is a member of this queue yet." count={live.agents.length}>
          {agentsInOrder(live.agents).map((a) => {
            const m = directory.member(a.userId);
            const status = agentStatus(a);
            return (
              <li key={a.userId} className="flex items-center gap-2 py-1.5 text-[13px]" data-agent={a.userId}>
                <Avatar name={m?.name} email={m?.email} photoUrl={m?.photoUrl} teammate size={22} />
                <span className="min-w-0 flex-1 truncate">{m?.name?.trim() || "Member"}</span>
                <span className="flex items-center gap-1.5 text-[12px] text-fg-muted">
                  <span className={cn("size-2 rounded-full", DOT[status.tone])} />
                  {status.label}
                </span>
              </li>
            );
          })}
        </Section>
      </div>
      <QueueStatistics queueId={queueId} />
    </div>
  );
}

const rate = (n: number | null) => (n === null ? "—" : `${n}%`);

function QueueStatistics({ queueId }: { queueId: string }) {
  const { stats, from, to } = useQueueStats(queueId);
  const rates = stats ? queueRates(stats.totals) : { answerRate: null, abandonRate: null, serviceLevel: null };
  const daily = useMemo(() => (stats ? everyDay(stats.daily, from, to) : []), [stats, from, to]);
  const any = daily.some((d) => d.connected + d.abandoned > 0);
  const answered = stats && stats.totals.connected > 0;
  return (
    <section className="flex flex-col gap-3" aria-label="Last 30 days">
      <h3 className="text-[14px] font-semibold">Last 30 days</h3>
      <div className="flex flex-col gap-2 rounded-lg border border-line bg-surface p-3" data-card="queue-calls">
        <h4 className="text-[13px] font-semibold">Calls</h4>
        {any ? (
          <StackedBars
            ariaLabel="Calls per day"
            series={[
              { key: "answered", label: "Answered", color: SERIES_COLORS.blue },
              { key: "abandoned", label: "Abandoned", color: SERIES_COLORS.red },
            ]}
            buckets={daily.map((d) => ({ label: dayLabel(d.day), values: [d.connected, d.abandoned] }))}
          />
        ) : (
          <p className="py-6 text-center text-[13px] text-fg-muted">No calls have reached this queue yet.</p>
        )}
      </div>
      <FigureRow
        figures={[
          { label: "Answer rate", value: rate(rates.answerRate), detail: "of calls connected to an agent" },
          { label: "Abandoned", value: rate(rates.abandonRate), detail: "hung up while waiting" },
          { label: `Answered in ${stats?.targetSeconds ?? 20}s`, value: rate(rates.serviceLevel), detail: "of answered calls" },
          { label: "Average wait", value: answered ? minutesSeconds(stats.totals.averageAnswerSeconds) : "—", detail: "before an agent picked up" },
        ]}
      />
    </section>
  );
}
