// The sender's templates to choose from: searched, grouped, with a preview
// of the highlighted one, and the loading, failed and empty states.
import { useQuery } from "@tanstack/react-query";
import { useEffect, useMemo, useRef, useState } from "react";
import { SearchField } from "../../../../ui/foundations/SearchField";
import { ActionButton } from "../../../../ui/foundations/buttons";
import { cn } from "../../../../ui/foundations/cn";
import { templatesQuery } from "../api";
import { useSenderTemplates } from "../hooks/useSenderTemplates";
import { groupRows, searchRows, templateRows, type TemplateRow } from "../model/rows";
import { managerUrl } from "../settings";
import type { WhatsappTarget } from "../target";
import { TemplateBubble } from "./TemplateBubble";
import { pickerState } from "../model/pickerState";

function Row({ row, highlighted, onPick, onHover }: { row: TemplateRow; highlighted: boolean; onPick: () => void; onHover: () => void }) {
  const title = row.sendable ? (row.languages.length > 1 ? `${row.title} · ${row.languages.join(" · ")}` : row.title) : row.title;
  return (
    <button
      type="button"
      role="option"
      aria-selected={highlighted}
      aria-disabled={!row.sendable}
      disabled={!row.sendable}
      data-highlighted={highlighted ? "" : undefined}
      onClick={onPick}
      onMouseMove={onHover}
      className={cn("flex w-full flex-col items-start gap-0.5 rounded-md px-2.5 py-1.5 text-left", highlighted && "bg-selected", !row.sendable && "cursor-not-allowed")}
    >
      <span className="flex w-full items-center gap-2">
        <span className={cn("truncate text-[13px] font-medium", !row.sendable && "text-fg-muted")}>{title}</span>
        {!row.sendable ? <span className="ml-auto shrink-0 rounded-full bg-sunken px-1.5 text-[11px] leading-[18px] text-fg-muted">{row.status}</span> : null}
      </span>
      <span className="line-clamp-1 text-[12px] text-fg-muted">{row.sendable ? row.line : (row.reason ?? row.line)}</span>
    </button>
  );
}

export function TemplatePicker({ target, onPick }: { target: WhatsappTarget; onPick: (row: TemplateRow) => void }) {
  const senderId = target.sender.id;
  const { templates, loaded } = useSenderTemplates(senderId);
  const request = useQuery(templatesQuery(senderId));
  const [search, setSearch] = useState("");
  const [highlight, setHighlight] = useState(0);
  const listRef = useRef<HTMLDivElement>(null);

  const groups = useMemo(() => groupRows(searchRows(templateRows(templates), search)), [templates, search]);
  const flat = useMemo(() => groups.flatMap((g) => g.rows), [groups]);
  const current = flat[Math.min(highlight, flat.length - 1)] ?? null;
  useEffect(() => {
    setHighlight(0);
  }, [search]);
  useEffect(() => {
    listRef.current?.querySelector("[data-highlighted]")?.scrollIntoView?.({ block: "nearest" });
  }, [highlight]);

  const state = pickerState({ loaded, count: templates.length, fetching: request.isFetching, failed: request.isError });

  const onKeyDown = (event: React.KeyboardEvent) => {
    if (event.key === "ArrowDown") {
      event.preventDefault();
      setHighlight((h) => Math.min(h + 1, flat.length - 1));
    } else if (event.key === "ArrowUp") {
      event.preventDefault();
      setHighlight((h) => Math.max(h - 1, 0));
    } else if (event.key === "Enter") {
      event.preventDefault();
      if (current?.sendable) onPick(current);
    }
  };

  let index = -1;
  return (
    <div className="flex min-h-0 flex-1 flex-col gap-3" onKeyDown={onKeyDown}>
      <SearchField value={search} onChange={setSearch} placeholder="Search templates" />
      <div className="text-[12px] text-fg-muted">Sends as {target.sender.name}</div>
      {state === "loading" ? (
        <div data-state="loading" aria-label="Loading templates" className="flex flex-col gap-2">
          {[0, 1, 2, 3].map((i) => (
            <div key={i} className="h-10 animate-pulse rounded-md bg-sunken" />
          ))}
        </div>
      ) : state === "failed" ? (
        <div data-state="failed" className="flex flex-col items-center gap-2 py-8 text-center">
          <div className="text-[14px] font-semibold">Couldn't load templates</div>
          <div className="max-w-[360px] text-[13px] text-fg-muted">Meta didn't answer. Templates you've used before still work.</div>
          <ActionButton variant="secondary" onClick={() => void request.refetch()}>
            Try again
          </ActionButton>
        </div>
      ) : state === "empty" ? (
        <div data-state="empty" className="flex flex-col items-center gap-2 py-8 text-center">
          <div className="text-[14px] font-semibold">No approved templates yet</div>
          <div className="max-w-[380px] text-[13px] text-fg-muted">Write one in WhatsApp Manager and Meta reviews it, usually within a day. It appears here once approved.</div>
          {managerUrl(target.sender.wabaId) ? (
            <a href={managerUrl(target.sender.wabaId)!} target="_blank" rel="noopener noreferrer" className="text-[13px] font-medium text-accent hover:underline">
              Open WhatsApp Manager ↗
            </a>
          ) : null}
        </div>
      ) : (
        <div className="flex min-h-0 flex-1 gap-4">
          <div ref={listRef} role="listbox" aria-label="Templates" className="flex min-h-0 w-[300px] shrink-0 flex-col gap-2 overflow-y-auto">
            {groups.map((group) => (
              <div key={group.label} role="group" aria-label={group.label}>
                <div className="px-2.5 pb-1 text-[11px] font-semibold tracking-wide text-fg-subtle uppercase">{group.label}</div>
                {group.rows.map((row) => {
                  const mine = ++index;
                  return <Row key={row.name} row={row} highlighted={mine === Math.min(highlight, flat.length - 1)} onPick={() => onPick(row)} onHover={() => setHighlight(mine)} />;
                })}
              </div>
            ))}
            {flat.length === 0 ? <div className="px-2.5 text-[13px] text-fg-muted">No templates match “{search}”</div> : null}
          </div>
          <div className="flex min-w-0 flex-1 flex-col items-center gap-2 rounded-lg bg-[#efeae2] dark:bg-[#14120f] p-4" aria-label="Template preview">
            {current ? (
              <>
                <TemplateBubble template={current.variants[0]!} fields={[]} headerFile={null} stamp="Preview" />
                <div className="text-center text-[12px] text-black/60 dark:text-white/60">{[current.name, current.category.toLowerCase(), current.languages.join(", ")].join(" · ")}</div>
              </>
            ) : null}
          </div>
        </div>
      )}
      <div className="mt-auto flex gap-4 text-[11px] text-fg-subtle">
        <span>↑↓ choose</span>
        <span>↵ use this template</span>
        <span>esc close</span>
      </div>
    </div>
  );
}
