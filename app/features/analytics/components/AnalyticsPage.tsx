// The Analytics page: the rule filter, four figures and the card grid, which
// the user may arrange when customising is on.
import { useDeferredValue, useMemo, useState } from "react";
import { useStore } from "zustand";
import { FIXED_LAYOUT, minutesText, percentText, type LayoutEntry } from "../../../lib/analytics";
import { createTableStore, useTableStore, type PhoneNumber } from "../../../lib/db";
import { useFlag } from "../../../lib/flags";
import { useTeamDirectory } from "../../../lib/numbers/useTeamDirectory";
import { useHasTextingLines } from "../../../lib/numbers/useHasTextingLines";
import { currentUserStore } from "../../../lib/stores/current-user-store";
import { FigureRow } from "../../../ui/charts";
import { ActionButton } from "../../../ui/foundations/buttons";
import { RuleEditorChip } from "../../../ui/filter-rules";
import { useAnalyticsFilter } from "../hooks/useAnalyticsFilter";
import { useReports } from "../hooks/useReports";
import { layoutStore, useLayoutStore } from "../stores/layoutStore";
import { AddCardDialog } from "./AddCardDialog";
import { CardGrid } from "./CardGrid";
import { renderCard, type CardData } from "./cards";

export const CLEAR_TOOLTIP = "Remove every filter rule and show the last 30 days.";
const numbersStore = createTableStore<PhoneNumber>("phone_numbers", ["name", "phone_number"]);

export interface AnalyticsPageProps {
  /** Number → the contact's name. */
  contactNames: ReadonlyMap<string, string>;
  startCall: (e164: string) => void;
}

export function AnalyticsPage({ contactNames, startCall }: AnalyticsPageProps) {
  const filter = useAnalyticsFilter();
  const { calls, messages } = useReports(filter.filter);
  const customisable = useFlag("enable_analytics_cards_web");
  const texting = useHasTextingLines();
  const stored = useLayoutStore((s) => s.layout);
  const [arranging, setArranging] = useState(false);
  const [adding, setAdding] = useState(false);
  const directory = useTeamDirectory();
  const userId = useStore(currentUserStore, (s) => s.userId);
  const numbers = useTableStore(numbersStore).records;
  const layout: LayoutEntry[] = useMemo(() => (customisable ? stored : [...FIXED_LAYOUT]).filter((e) => texting || e.id !== "messages"), [customisable, stored, texting]);

  const data: CardData | null = useMemo(() => {
    if (!calls || !messages) return null;
    const lines = new Map(numbers.map((n) => [n.serverId, { name: n.name ?? "", e164: n.phoneNumber ?? "" }]));
    return {
      calls,
      messages,
      teammate: (id) => directory.member(id),
      userId,
      line: (id) => lines.get(id) ?? null,
      contactName: (e164) => contactNames.get(e164) ?? null,
      narrowTo: filter.narrowTo,
      startCall,
    };
  }, [calls, messages, numbers, directory, userId, contactNames, filter.narrowTo, startCall]);
  // The cards are drawn at a lower priority than input: React draws a few
  // at a time and the page answers between them.
  const shown = useDeferredValue(data);

  const m = shown?.calls.metrics;
  return (
    <div className="@container flex h-full flex-col overflow-y-auto" data-analytics="">
      <div className="flex flex-col gap-4 p-6">
        <header className="flex flex-wrap items-center justify-end gap-3">
          <div className="flex items-center gap-2">
            {arranging && <span className="text-[12px] text-fg-muted">Drag a card by its handle to move it.</span>}
            {arranging && (
              <ActionButton variant="secondary" onClick={() => setAdding(true)}>
                Add card
              </ActionButton>
            )}
            {customisable &&
              (arranging ? (
                <ActionButton onClick={() => setArranging(false)}>Done</ActionButton>
              ) : (
                <ActionButton variant="secondary" onClick={() => setArranging(true)}>
                  Customise
                </ActionButton>
              ))}
            <RuleEditorChip state={filter} selected={filter.active} clearTooltip={CLEAR_TOOLTIP} />
          </div>
        </header>
        {!shown || !m ? (
          <div className="flex flex-col gap-4" aria-busy="true" data-loading="">
            <div className="h-24 animate-pulse rounded-xl bg-sunken" />
            <div className="h-64 animate-pulse rounded-xl bg-sunken" />
          </div>
        ) : (
          <>
            <FigureRow
              figures={[
                { label: "Total calls", value: m.total },
                { label: "Answer rate", value: percentText(m.answered, m.total), detail: m.total > 0 ? `of ${m.total}` : undefined },
                { label: "Avg talk time", value: minutesText(m.avgTalkSeconds) },
                { label: "Missed calls", value: m.missed, detail: m.voicemail > 0 ? `${m.voicemail} to voicemail` : undefined },
              ]}
            />
            {layout.length === 0 ? (
              <p className="py-16 text-center text-[13px] text-fg-muted">No cards on this page. Customise to add some.</p>
            ) : (
              <CardGrid
                layout={layout}
                arranging={arranging}
                render={(id, narrow) => renderCard(id, shown, narrow)}
                onMove={(a, b) => layoutStore.getState().move(a, b)}
                onWidth={(id, w) => layoutStore.getState().setWidth(id, w)}
                onRemove={(id) => layoutStore.getState().remove(id)}
              />
            )}
          </>
        )}
      </div>
      {adding && <AddCardDialog layout={layout} texting={texting} onAdd={(id) => layoutStore.getState().add(id)} onReset={() => layoutStore.getState().reset()} onClose={() => setAdding(false)} />}
    </div>
  );
}
