// A section of the receptionist editor that lists items (skills, custom
// tools, knowledge sources): a title and description, the rows or an empty
// text, and a square add button with a tooltip. A row opens its editor; its
// switch changes the item at once.
import type { ReactNode } from "react";
import { usePendingValue } from "../../../ui/foundations/usePendingValue";
import { PlainButton } from "../../../ui/foundations/buttons";
import { Tooltip } from "../../../ui/foundations/Tooltip";
import { Icon } from "../../../ui/icons/Icon";
import { Switch } from "../../../ui/inputs/Switch";

export interface ListSectionRow {
  id: string;
  icon: ReactNode;
  title: string;
  subtitle: ReactNode;
  on: boolean;
  switchLabel: string;
  onOpen: () => void;
  /** Settles when the change is stored or refused; till then the switch shows the new value. */
  onSwitch: (on: boolean) => Promise<unknown>;
}

export function ListSection({ title, description, empty, addLabel, onAdd, rows }: { title: string; description: string; empty: string; addLabel: string; onAdd: () => void; rows: readonly ListSectionRow[] }) {
  return (
    <section className="flex flex-col gap-2 py-3" aria-label={title} data-list-section={title}>
      <div className="flex items-start justify-between gap-4">
        <div className="flex min-w-0 flex-col gap-0.5">
          <h3 className="text-[13px] leading-[18px] font-medium">{title}</h3>
          <p className="max-w-[448px] text-[12px] leading-[16px] text-fg-muted">{description}</p>
        </div>
        <Tooltip label={addLabel}>
          <PlainButton aria-label={addLabel} onClick={onAdd} className="flex size-8 shrink-0 items-center justify-center rounded-lg border border-line bg-surface text-fg-muted hover:bg-hover hover:text-fg">
            <Icon name="plus" size={16} />
          </PlainButton>
        </Tooltip>
      </div>
      {rows.length === 0 ? (
        <p className="rounded-lg border border-dashed border-line px-3 py-4 text-center text-[13px] text-fg-muted">{empty}</p>
      ) : (
        <ul className="flex flex-col overflow-hidden rounded-lg border border-line">
          {rows.map((row) => (
            <Row key={row.id} row={row} />
          ))}
        </ul>
      )}
    </section>
  );
}

function Row({ row }: { row: ListSectionRow }) {
  const [on, change] = usePendingValue(row.on);
  return (
    <li className="flex items-center gap-3 border-b border-line px-3 py-2 last:border-b-0 hover:bg-hover" data-row={row.id}>
      <PlainButton onClick={row.onOpen} className="flex min-w-0 flex-1 items-center gap-3 text-left" aria-label={row.title}>
        <span className="flex size-9 shrink-0 items-center justify-center rounded-lg bg-sunken text-[18px] text-fg-muted">{row.icon}</span>
        <span className="flex min-w-0 flex-col">
          <span className="truncate text-[13px] font-medium">{row.title}</span>
          <span className="truncate text-[12px] text-fg-muted">{row.subtitle}</span>
        </span>
      </PlainButton>
      <Switch checked={on} label={row.switchLabel} onChange={(next) => void change(next, () => row.onSwitch(next))} />
    </li>
  );
}
