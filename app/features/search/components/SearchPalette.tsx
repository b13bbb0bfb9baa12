import { Dialog } from "@base-ui/react/dialog";
import { useEffect, useMemo, useRef, useState, type KeyboardEvent } from "react";
import { useStore } from "zustand";
import { useFilterState } from "../../../lib/calls";
import { database, useObservableCount, useObservableRecords, type PhoneNumber } from "../../../lib/db";
import { homeNavStore, openPhoneConversationAt } from "../../../lib/home";
import { usePermissions } from "../../../lib/profile";
import { CloseButton } from "../../../ui/foundations/buttons";
import { cn } from "../../../ui/foundations/cn";
import { dialogLevels } from "../../../ui/foundations/levels";
import { LevelContext } from "../../../ui/foundations/levelContext";
import { formatShortcut } from "../../../ui/foundations/shortcut";
import { useIsNarrow } from "../../../ui/foundations/useIsNarrow";
import { Icon } from "../../../ui/icons/Icon";
import { displayNumber } from "../../../lib/phone/phoneNumbers";
import { useOpenContact } from "../../contacts";
import { useDebouncedQuery } from "../hooks/useDebouncedQuery";
import { usePaletteSearch } from "../hooks/usePaletteSearch";
import { hasNumberRules, PALETTE_CLEAR_TOOLTIP, paletteFilterConfiguration, searchedNumberIds } from "../model/paletteFilter";
import { RuleEditorChip } from "../../../ui/filter-rules";
import { PILL_LABELS, PILLS, searchQuery, type Pill } from "../model/plan";
import { moveHighlight, noMatchTitle, NOTHING_YET_TEXT, resultKey, resultsView, searchedText, type SearchResult } from "../model/results";
import { paletteStore } from "../store";
import { ResultRow } from "./ResultRow";

/** The home screen's one search over contacts, teammates, calls and texts. */
export function SearchPalette() {
  const open = useStore(paletteStore, (s) => s.open);
  const setOpen = useStore(paletteStore, (s) => s.setOpen);
  const narrow = useIsNarrow();
  const order = dialogLevels.dialog;
  return (
    <Dialog.Root open={open} onOpenChange={(next) => setOpen(next)}>
      <Dialog.Portal>
        <Dialog.Backdrop className="fixed inset-0 bg-scrim transition-opacity duration-150 data-[ending-style]:opacity-0 data-[starting-style]:opacity-0" style={{ zIndex: order.backdrop }} />
        <Dialog.Popup
          data-search-palette=""
          data-narrow={narrow ? "" : undefined}
          className={cn(
            "fixed flex flex-col overflow-hidden bg-raised text-fg shadow-pop outline-none",
            narrow ? "inset-0" : "left-1/2 -translate-x-1/2 rounded-xl border border-line",
          )}
          style={{
            zIndex: order.surface,
            ...(narrow ? {} : { top: "12%", width: "min(800px, calc(100vw - 2rem))", height: "min(520px, calc(100vh - 6rem))" }),
          }}
        >
          <Dialog.Title className="sr-only">Search</Dialog.Title>
          <LevelContext.Provider value="dialog">{open && <PaletteBody narrow={narrow} close={() => setOpen(false)} />}</LevelContext.Provider>
        </Dialog.Popup>
      </Dialog.Portal>
    </Dialog.Root>
  );
}

const countTeam = () => database.get("team_users").query().observeCount(false);
const observeNumbers = () => database.get<PhoneNumber>("phone_numbers").query().observeWithColumns(["name", "phone_number"]);

function PaletteBody({ narrow, close }: { narrow: boolean; close: () => void }) {
  const [typed, setTyped] = useState("");
  const [pill, setPill] = useState<Pill>("all");
  const [rulesMode, setRulesMode] = useState(false);
  const [highlight, setHighlight] = useState(0);
  // The query an Enter waits on: the highlighted row of its results opens once they are in.
  const [enterFor, setEnterFor] = useState<string | null>(null);
  const input = useRef<HTMLInputElement>(null);
  const list = useRef<HTMLDivElement>(null);
  const { canPlayRecordings } = usePermissions();
  const configuration = useMemo(() => paletteFilterConfiguration(canPlayRecordings), [canPlayRecordings]);
  const filterState = useFilterState(configuration);
  const rulesOn = rulesMode && filterState.active;
  const query = useDebouncedQuery(typed, { now: enterFor !== null });
  const isTyped = typed.trim() !== "";
  const { found, loaded, loadMore } = usePaletteSearch({ pill, typed, query, filter: filterState.filter, rulesOn, configuration });
  const view = useMemo(() => resultsView(pill, isTyped, found), [pill, isTyped, found]);
  const teamSize = useObservableCount("palette-team-size", countTeam).count;
  const numbers = useObservableRecords("palette-numbers", observeNumbers).records;
  const openContact = useOpenContact();
  const now = new Date();

  const pills = PILLS.filter((p) => p !== "teammate" || teamSize > 1);
  const rows = view.rows;
  const current = rows.length === 0 ? 0 : Math.min(highlight, rows.length - 1);

  // The highlighted row stays in view.
  useEffect(() => {
    const row = rows[current];
    if (!row) return;
    document.getElementById(rowId(row))?.scrollIntoView({ block: "nearest" });
  }, [current, rows]);

  const choosePill = (next: Pill) => {
    setPill(next);
    setRulesMode(false);
    setHighlight(0);
    input.current?.focus();
  };

  const openResult = (result: SearchResult) => {
    if (result.kind === "contact") openContact(result.id);
    else if (result.kind === "teammate") homeNavStore.getState().openTeamConversation(result.userId);
    else if (result.kind === "call") {
      const { row } = result;
      openPhoneConversationAt({ entryId: row.id, contactE164: row.phoneE164, contactName: row.contactName, at: row.createdAt, isSaved: row.isSaved, phoneNumberId: result.phoneNumberId });
    } else {
      openPhoneConversationAt({ entryId: result.id, contactE164: result.counterpartyE164, contactName: result.name, at: result.createdAt, isSaved: result.isSaved, phoneNumberId: result.phoneNumberId });
    }
    close();
  };

  // An Enter pressed before the results of what was typed were in opens
  // their highlighted row as soon as they are, never a row of older results.
  useEffect(() => {
    if (enterFor === null || query !== enterFor || !loaded) return;
    setEnterFor(null);
    const row = rows[current];
    if (row) openResult(row);
  });

  const onKeyDown = (event: KeyboardEvent) => {
    if (event.key === "ArrowDown" || event.key === "ArrowUp") {
      event.preventDefault();
      setHighlight(moveHighlight(current, rows.length, event.key === "ArrowDown" ? 1 : -1));
    } else if (event.key === "Enter") {
      event.preventDefault();
      const wanted = searchQuery(typed);
      if (wanted !== query || !loaded) {
        setEnterFor(wanted);
        return;
      }
      const row = rows[current];
      if (row) openResult(row);
    }
  };

  const onScroll = () => {
    const el = list.current;
    if (el && el.scrollHeight - el.scrollTop - el.clientHeight <= 200) loadMore();
  };

  const numberIds = searchedNumberIds(rulesOn ? filterState.filter : { conjunction: "and", rules: [] });
  const numberNames = numberIds
    ? numberIds.map((id) => numbers.find((n) => n.serverId === id)).filter((n): n is PhoneNumber => n !== undefined).map((n) => n.name?.trim() || displayNumber(n.phoneNumber))
    : null;

  return (
    <div className="flex min-h-0 flex-1 flex-col" onKeyDown={onKeyDown}>
      <div className="flex h-14 shrink-0 items-center gap-3 border-b border-line px-4">
        <Icon name="search" size={18} className="shrink-0 text-fg-muted" />
        <input
          ref={input}
          autoFocus
          value={typed}
          onChange={(e) => {
            setTyped(e.target.value);
            setHighlight(0);
            setEnterFor(null);
          }}
          placeholder="Search contacts, calls and messages…"
          aria-label="Search"
          aria-controls="search-palette-results"
          aria-activedescendant={rows[current] ? rowId(rows[current]!) : undefined}
          className="min-w-0 flex-1 bg-transparent text-[15px] text-fg outline-none placeholder:text-fg-subtle"
        />
        {narrow ? (
          <CloseButton size={28} onClick={close} />
        ) : (
          <kbd className="shrink-0 rounded border border-line px-1.5 py-0.5 font-sans text-[11px] text-fg-subtle">{formatShortcut("mod+k")}</kbd>
        )}
      </div>
      <div className="flex shrink-0 items-center gap-1.5 overflow-x-auto border-b border-line px-4 py-2">
        {pills.map((p) => {
          const selected = p === pill && !rulesOn;
          return (
            <button
              key={p}
              type="button"
              aria-pressed={selected}
              onClick={() => choosePill(p)}
              className={cn(
                "h-7 shrink-0 rounded-full border px-3 text-[12px] font-medium transition",
                selected ? "border-transparent bg-fg text-canvas" : "border-line text-fg-muted hover:bg-hover hover:text-fg",
              )}
            >
              {PILL_LABELS[p]}
            </button>
          );
        })}
        <span className="ml-1 shrink-0">
          <RuleEditorChip state={filterState} selected={rulesOn} onActivate={() => setRulesMode(true)} clearTooltip={PALETTE_CLEAR_TOOLTIP} />
        </span>
      </div>
      <div ref={list} id="search-palette-results" role="listbox" aria-label="Results" onScroll={onScroll} className="min-h-0 flex-1 overflow-y-auto py-2">
        {view.items.map((item) =>
          item.type === "heading" ? (
            <p key={`h:${item.text}`} className="px-5 pt-2 pb-1 text-[11px] font-semibold tracking-wide text-fg-subtle uppercase" role="presentation">
              {item.text}
            </p>
          ) : (
            <ResultRow
              key={resultKey(item.result)}
              id={rowId(item.result)}
              result={item.result}
              query={query}
              now={now}
              highlighted={item.index === current}
              onHover={() => item.index !== current && setHighlight(item.index)}
              onOpen={() => openResult(item.result)}
            />
          ),
        )}
        {rows.length === 0 && loaded ? (
          isTyped ? (
            <NoMatch
              text={typed.trim()}
              numberNames={numberNames}
              numberRules={rulesOn && hasNumberRules(filterState.filter)}
              rulesActive={rulesOn}
              searchAllNumbers={() => filterState.filter.rules.filter((r) => r.property === "number").forEach((r) => filterState.removeRule(r.id))}
              clearFilters={filterState.clear}
            />
          ) : (
            <p className="px-6 py-10 text-center text-[13px] text-fg-muted">{NOTHING_YET_TEXT}</p>
          )
        ) : null}
      </div>
      {narrow ? null : (
        <div className="flex h-9 shrink-0 items-center gap-4 border-t border-line px-4 text-[11px] text-fg-subtle">
          <span>↑↓ Navigate</span>
          <span>↵ Open</span>
          <span>esc Close</span>
        </div>
      )}
    </div>
  );
}

const rowId = (result: SearchResult) => `search-result-${resultKey(result).replace(/[^A-Za-z0-9_-]/g, "_")}`;

interface NoMatchProps {
  text: string;
  numberNames: string[] | null;
  numberRules: boolean;
  rulesActive: boolean;
  searchAllNumbers: () => void;
  clearFilters: () => void;
}

function NoMatch({ text, numberNames, numberRules, rulesActive, searchAllNumbers, clearFilters }: NoMatchProps) {
  return (
    <div className="flex flex-col items-center gap-2 px-6 py-10 text-center">
      <p className="text-[14px] font-medium text-fg">{noMatchTitle(text)}</p>
      <p className="max-w-md text-[13px] text-fg-muted">{searchedText(numberNames)}</p>
      {numberRules || rulesActive ? (
        <div className="mt-2 flex gap-2">
          {numberRules ? (
            <button type="button" onClick={searchAllNumbers} className="h-8 rounded-md border border-line-strong px-3 text-[12px] font-medium hover:bg-hover">
              Search all numbers
            </button>
          ) : null}
          {rulesActive ? (
            <button type="button" onClick={clearFilters} className="h-8 rounded-md border border-line-strong px-3 text-[12px] font-medium hover:bg-hover">
              Clear filters
            </button>
          ) : null}
        </div>
      ) : null}
    </div>
  );
}
