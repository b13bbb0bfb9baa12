// Team: each teammate's and the AI's answered, placed and talk time.
import { useState } from "react";
import { AI_RECEPTIONIST_ID } from "../../../../lib/calls";
import { DASH, minutesText, sortTeam, talkText, teamRows, type TeamSort } from "../../../../lib/analytics";
import { SERIES_COLORS } from "../../../../ui/charts";
import { Avatar } from "../../../../ui/foundations/Avatar";
import { Select } from "../../../../ui/foundations/Select";
import { CardBody, EmptyLine } from "./CardShell";
import type { CardData } from "./cardProps";

const SORTS: Array<{ key: TeamSort; label: string; column: string }> = [
  { key: "answered", label: "By answered", column: "Answered" },
  { key: "placed", label: "By placed", column: "Placed" },
  { key: "talk", label: "By talk time", column: "Talk time" },
  { key: "messages", label: "By messages", column: "Messages sent" },
];
const COLUMNS = ["Answered", "Placed", "Talk time", "Avg call", "Messages sent", "Share of answered"];

export function TeamCard({ data, narrow }: { data: CardData; narrow: boolean }) {
  const [sort, setSort] = useState<TeamSort>("answered");
  const rows = sortTeam(teamRows(data.calls.breakdowns.handlers, data.messages.sentBy), sort);
  const sorted = SORTS.find((s) => s.key === sort)!.column;
  // Narrow cards keep the sorted column only.
  const columns = narrow ? [sorted] : COLUMNS;
  const template = `minmax(160px,2fr) repeat(${columns.length}, minmax(72px,1fr))`;
  return (
    <CardBody title="Team" control={<Select ariaLabel="Sort teammates" value={sort} options={SORTS.map((s) => ({ key: s.key, label: s.label }))} onSelect={setSort} />}>
      {rows.length === 0 ? (
        <EmptyLine text="No calls matched." />
      ) : (
        <div role="table" aria-label="Team" className="flex flex-col text-[13px]">
          <div role="row" className="grid gap-3 border-b border-line pb-2 text-[12px] text-fg-muted" style={{ gridTemplateColumns: template }}>
            <span role="columnheader">Teammate</span>
            {columns.map((c) => (
              <span role="columnheader" key={c} className="text-right">
                {c}
                {c === sorted ? " ↓" : ""}
              </span>
            ))}
          </div>
          {rows.map((r) => {
            const person = r.isAi ? null : data.teammate(r.id);
            const name = r.isAi ? "AI receptionist" : person ? person.name?.trim() || person.email || "Teammate" : "Former teammate";
            const values: Record<string, React.ReactNode> = {
              Answered: r.answered,
              Placed: r.placed ?? DASH,
              "Talk time": talkText(r.talkSeconds),
              "Avg call": minutesText(r.averageSeconds),
              "Messages sent": r.messages ?? DASH,
              "Share of answered":
                r.share === null ? (
                  DASH
                ) : (
                  <span className="flex items-center justify-end gap-2">
                    <span className="h-1.5 w-12 overflow-hidden rounded-full bg-sunken">
                      <span className="block h-full rounded-full" style={{ width: `${r.share}%`, background: SERIES_COLORS.blue }} />
                    </span>
                    {Math.round(r.share)}%
                  </span>
                ),
            };
            return (
              <div
                key={r.id}
                role="row"
                tabIndex={0}
                data-team-row={r.id}
                onClick={() => data.narrowTo("answered_by", r.isAi ? AI_RECEPTIONIST_ID : r.id)}
                onKeyDown={(e) => (e.key === "Enter" || e.key === " ") && (e.preventDefault(), data.narrowTo("answered_by", r.isAi ? AI_RECEPTIONIST_ID : r.id))}
                className="grid cursor-pointer items-center gap-3 border-b border-line py-2 last:border-0 hover:bg-hover focus-visible:bg-hover focus-visible:outline-none"
                style={{ gridTemplateColumns: template }}
              >
                <span role="cell" className="flex min-w-0 items-center gap-2">
                  {r.isAi ? (
                    <span className="flex size-6 items-center justify-center rounded-full bg-[#8b5cf6]/15 text-[12px]" aria-hidden>
                      ✦
                    </span>
                  ) : (
                    <Avatar name={person?.name ?? null} email={person?.email ?? null} photoUrl={person?.photoUrl ?? null} teammate size={24} />
                  )}
                  <span className="truncate">{name}</span>
                  {!r.isAi && r.id === data.userId && <span className="rounded bg-sunken px-1.5 text-[11px] text-fg-muted">You</span>}
                </span>
                {columns.map((c) => (
                  <span role="cell" key={c} className="text-right tabular-nums">
                    {values[c]}
                  </span>
                ))}
              </div>
            );
          })}
        </div>
      )}
    </CardBody>
  );
}
