import { Avatar } from "../../../ui/foundations/Avatar";
import { cn } from "../../../ui/foundations/cn";
import { Icon } from "../../../ui/icons/Icon";
import { displayNumber } from "../../../lib/phone/phoneNumbers";
import { resultDate, resultKey, type SearchResult } from "../model/results";
import { Highlight } from "./Highlight";

interface ResultRowProps {
  result: SearchResult;
  query: string;
  highlighted: boolean;
  id: string;
  now: Date;
  onHover: () => void;
  onOpen: () => void;
}

const STATUS_TONE: Record<string, string> = { missed: "text-danger", no_answer: "text-danger" };

function Lines({ title, subtitle, query }: { title: string; subtitle: string | null; query: string }) {
  return (
    <span className="flex min-w-0 flex-1 flex-col">
      <span className="truncate text-[13px] leading-[18px] font-medium text-fg">
        <Highlight text={title} query={query} />
      </span>
      {subtitle ? (
        <span className="truncate text-[12px] leading-[16px] text-fg-muted">
          <Highlight text={subtitle} query={query} />
        </span>
      ) : null}
    </span>
  );
}

function Content({ result, query, now }: { result: SearchResult; query: string; now: Date }) {
  switch (result.kind) {
    case "contact":
      return (
        <>
          <Avatar name={result.name} size={28} />
          <Lines title={result.name} subtitle={[result.company, displayNumber(result.phoneE164)].filter(Boolean).join(" · ")} query={query} />
        </>
      );
    case "teammate":
      return (
        <>
          <Avatar name={result.name} email={result.email} teammate size={28} />
          <Lines title={result.name} subtitle={result.email} query={query} />
        </>
      );
    case "call": {
      const { row } = result;
      const missed = row.status.kind === "missed" || row.status.kind === "no_answer";
      return (
        <>
          <span className="inline-flex size-7 shrink-0 items-center justify-center rounded-full bg-hover text-fg-muted">
            <Icon name="phone" size={14} />
          </span>
          <Lines title={row.contactName} subtitle={row.status.label + (result.snippet ? ` · ${result.snippet}` : "")} query={query} />
          <span className={cn("shrink-0 text-[12px]", STATUS_TONE[row.status.kind] ?? "text-fg-muted")} data-status={row.status.kind} aria-hidden="true">
            {row.status.kind === "voicemail" ? "⌁" : missed ? "↙" : row.direction === "outgoing" ? "↗" : "↙"}
          </span>
          <span className="w-14 shrink-0 text-right text-[12px] text-fg-subtle">{resultDate(row.createdAt, now)}</span>
        </>
      );
    }
    case "message":
      return (
        <>
          <Avatar name={result.isSaved ? result.name : ""} size={28} />
          <Lines title={result.name} subtitle={(result.outgoing ? "You: " : "") + result.body} query={query} />
          <span className="w-14 shrink-0 text-right text-[12px] text-fg-subtle">{resultDate(result.createdAt, now)}</span>
        </>
      );
  }
}

export function ResultRow({ result, query, highlighted, id, now, onHover, onOpen }: ResultRowProps) {
  return (
    <div
      id={id}
      role="option"
      aria-selected={highlighted}
      data-kind={result.kind}
      data-key={resultKey(result)}
      data-highlighted={highlighted ? "" : undefined}
      onMouseMove={onHover}
      onClick={onOpen}
      className={cn("mx-2 flex h-12 cursor-pointer items-center gap-3 rounded-lg px-3", highlighted && "bg-hover")}
    >
      <Content result={result} query={query} now={now} />
    </div>
  );
}
