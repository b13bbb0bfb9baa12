// Every kept conversation, searchable, in day groups.
import { useState } from "react";
import { historyGroups, timeLabel, type ThreadSummary } from "../../../lib/ask";
import { PlainButton } from "../../../ui/foundations/buttons";
import { SearchField } from "../../../ui/foundations/SearchField";

export function AskHistory({ threads, failed, loading, now, onOpen }: { threads: readonly ThreadSummary[]; failed: boolean; loading: boolean; now: Date; onOpen: (threadId: string) => void }) {
  const [search, setSearch] = useState("");
  const groups = historyGroups(threads, now, search);
  let body;
  if (failed) body = <p className="py-8 text-center text-[13px] text-fg-muted">Couldn't load your questions. Try again in a moment.</p>;
  else if (loading) body = null;
  else if (groups.length === 0) body = <p className="py-8 text-center text-[13px] text-fg-muted">{search.trim() !== "" ? "No questions match." : "Nothing asked yet."}</p>;
  else
    body = groups.map((g) => (
      <section key={g.group} aria-label={g.group} className="mb-3">
        <h3 className="px-2 pb-1 text-[11px] font-semibold tracking-wide text-fg-subtle uppercase">{g.group}</h3>
        {g.threads.map((t) => (
          <PlainButton key={t.id} data-history-row={t.id} onClick={() => onOpen(t.id)} className="flex w-full items-center gap-3 rounded-md px-2 py-2 text-left hover:bg-hover">
            <span className="min-w-0 flex-1 truncate text-[13.5px]">{t.title}</span>
            <span className="shrink-0 text-[12px] text-fg-muted">{timeLabel(new Date(t.updatedAt), now)}</span>
          </PlainButton>
        ))}
      </section>
    ));
  return (
    <div data-ask-history="" className="min-h-0 flex-1 overflow-y-auto">
      <div className="mx-auto flex max-w-[720px] flex-col gap-3 px-4 py-6">
        <SearchField value={search} onChange={setSearch} placeholder="Search past questions" ariaLabel="Search past questions" />
        <div>{body}</div>
      </div>
    </div>
  );
}
