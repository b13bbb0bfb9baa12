// The "Filter" chip and its popover of rules: one row per rule, then
// "Add filter rule" and "Clear all filters".
import { own } from "../../lib/lookup";
import { Popover } from "@base-ui/react/popover";
import { useState } from "react";
import { customRangeDates, customRangeValue, OPERATOR_LABELS, type FilterRule, type FilterState } from "../../lib/calls";
import { ActionButton, PlainButton } from "../foundations/buttons";
import { cn } from "../foundations/cn";
import { usePopoverZ } from "../foundations/levelContext";
import { Menu, MenuCheckboxItem } from "../foundations/Menu";
import { Tooltip } from "../foundations/Tooltip";
import { Icon } from "../icons/Icon";
import { DateRangePicker } from "../pickers/DateRangePicker";
import { useNumberChoices, usePeopleChoices, type NumberChoice, type PersonChoice } from "./choices";
import { PickList } from "./PickList";
import { RuleIcon } from "./RuleIcon";
import { CellButton, ValueEditor } from "./ValueEditor";

export type ChipLook = "selected" | "dormant" | "idle";

export interface RuleEditorChipProps {
  state: FilterState;
  /** The rules drive the list. */
  selected: boolean;
  shape?: "pill" | "square";
  onActivate?: () => void;
  /** A dormant chip opens its popover only when allowed. */
  dormantOpens?: boolean;
  z?: number;
  clearTooltip?: string;
  /** Override the people and numbers offered (else the team's own). */
  people?: readonly PersonChoice[];
  numbers?: readonly NumberChoice[];
}

export const DEFAULT_CLEAR_TOOLTIP = "Remove every filter rule and show all calls.";

export function chipLook(selected: boolean, active: boolean): ChipLook {
  if (selected) return "selected";
  return active ? "dormant" : "idle";
}

/** Today as YYYY-MM-DD in local time: later days cannot be picked. */
function todayIso(): string {
  const d = new Date();
  return `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, "0")}-${String(d.getDate()).padStart(2, "0")}`;
}

export function RuleEditorChip({ state, selected, shape = "pill", onActivate, dormantOpens = true, z, clearTooltip = DEFAULT_CLEAR_TOOLTIP, people, numbers }: RuleEditorChipProps) {
  const [open, setOpen] = useState(false);
  const [propertyMenuFor, setPropertyMenuFor] = useState<string | null>(null);
  const [rangeFor, setRangeFor] = useState<string | null>(null);
  const zIndex = usePopoverZ(z);
  const ownPeople = usePeopleChoices();
  const ownNumbers = useNumberChoices();
  const look = chipLook(selected, state.active);
  const count = state.filter.rules.length;

  const onOpenChange = (next: boolean) => {
    if (next) {
      onActivate?.();
      if (look === "dormant" && !dormantOpens) return;
    } else {
      setRangeFor(null);
      setPropertyMenuFor(null);
    }
    setOpen(next);
  };

  const rangeRule = rangeFor ? state.filter.rules.find((r) => r.id === rangeFor) : undefined;
  return (
    <Popover.Root open={open} onOpenChange={(next) => onOpenChange(next)}>
      <Popover.Trigger
        render={
          <PlainButton
            data-chip={look}
            aria-pressed={look === "selected"}
            className={cn(
              "inline-flex h-7 shrink-0 items-center gap-1.5 border px-2.5 text-[12px] font-medium transition-colors",
              shape === "pill" ? "rounded-full" : "rounded-md",
              look === "selected" && "border-accent bg-accent-soft text-accent",
              look === "dormant" && "border-dashed border-line-strong bg-surface text-fg-muted hover:bg-hover",
              look === "idle" && "border-line bg-surface text-fg-muted hover:bg-hover hover:text-fg",
            )}
          />
        }
      >
        <RuleIcon name="filter" size={14} />
        <span>Filter</span>
        {count > 0 && <span className={cn("rounded-full px-1.5 text-[11px] leading-[16px]", look === "selected" ? "bg-accent text-accent-fg" : "bg-sunken text-fg-muted")}>{count}</span>}
      </Popover.Trigger>
      <Popover.Portal>
        <Popover.Positioner side="bottom" align="start" sideOffset={6} collisionPadding={8} style={{ zIndex }}>
          <Popover.Popup aria-label="Filter rules" data-rule-editor="" className="rounded-xl border border-line bg-raised text-fg shadow-pop outline-none" style={{ minWidth: 586, maxWidth: "calc(100vw - 16px)" }}>
            {rangeRule ? (
              <DateRangePicker
                label="Custom date range"
                value={customRangeDates(rangeRule.value)}
                maxDate={todayIso()}
                onCancel={() => setRangeFor(null)}
                onClear={() => undefined}
                onApply={(range) => {
                  state.updateRule(rangeRule.id, { value: customRangeValue(range.start, range.end) });
                  setRangeFor(null);
                  setOpen(false);
                }}
              />
            ) : (
              <div className="flex flex-col gap-2 overflow-x-auto p-3">
                {state.filter.rules.length === 0 && <p className="px-1 text-[12px] text-fg-subtle">No filter rules yet.</p>}
                {state.filter.rules.map((rule, index) => (
                  <RuleRow
                    key={rule.id}
                    rule={rule}
                    index={index}
                    state={state}
                    z={zIndex + 1}
                    propertyMenuOpen={propertyMenuFor === rule.id}
                    onPropertyMenu={(o) => setPropertyMenuFor(o ? rule.id : null)}
                    onCustomRange={() => setRangeFor(rule.id)}
                    people={people ?? ownPeople}
                    numbers={numbers ?? ownNumbers}
                  />
                ))}
                <div className="flex items-center gap-2 pt-1">
                  <ActionButton
                    variant="secondary"
                    onClick={() => {
                      const id = state.addRule();
                      // After this press has finished, or the new menu would take it for a press outside itself.
                      setTimeout(() => setPropertyMenuFor(id), 0);
                    }}
                  >
                    <Icon name="plus" size={14} />
                    Add filter rule
                  </ActionButton>
                  <span className="flex-1" />
                  {state.active && (
                    <Tooltip label={clearTooltip}>
                      <PlainButton onClick={state.clear} className="h-8 rounded-md px-2.5 text-[12px] font-medium text-danger hover:bg-danger-soft">
                        Clear all filters
                      </PlainButton>
                    </Tooltip>
                  )}
                </div>
              </div>
            )}
          </Popover.Popup>
        </Popover.Positioner>
      </Popover.Portal>
    </Popover.Root>
  );
}

interface RuleRowProps {
  rule: FilterRule;
  index: number;
  state: FilterState;
  z: number;
  propertyMenuOpen: boolean;
  onPropertyMenu: (open: boolean) => void;
  onCustomRange: () => void;
  people: readonly PersonChoice[];
  numbers: readonly NumberChoice[];
}

function RuleRow({ rule, index, state, z, propertyMenuOpen, onPropertyMenu, onCustomRange, people, numbers }: RuleRowProps) {
  const [operatorOpen, setOperatorOpen] = useState(false);
  const [joinerOpen, setJoinerOpen] = useState(false);
  const { configuration, filter } = state;
  const property = configuration.properties[rule.property];
  const offerOr = configuration.offerOr !== false;
  const joinerLabel = filter.conjunction === "or" ? "Or" : "And";
  return (
    <div data-rule={rule.id} className="grid items-center gap-2" style={{ gridTemplateColumns: "78px 150px 120px 170px 28px" }}>
      <div className="text-[12px] text-fg-muted">
        {index === 0 ? (
          <span className="px-1">Where</span>
        ) : !offerOr ? (
          <span className="px-1">And</span>
        ) : (
          <Menu
            open={joinerOpen}
            onOpenChange={setJoinerOpen}
            z={z}
            width="narrow"
            trigger={<CellButton aria-label="Join rules with">{joinerLabel}</CellButton>}
          >
            {(["and", "or"] as const).map((c) => (
              <MenuCheckboxItem key={c} checked={filter.conjunction === c} onCheckedChange={() => state.setConjunction(c)}>
                {c === "and" ? "And" : "Or"}
              </MenuCheckboxItem>
            ))}
          </Menu>
        )}
      </div>
      <PickList
        open={propertyMenuOpen}
        onOpenChange={onPropertyMenu}
        label="Filter property"
        z={z}
        items={configuration.order.map((key) => {
          const p = configuration.properties[key]!;
          return { id: key, label: p.label, leading: <RuleIcon name={p.icon} /> };
        })}
        chosen={[rule.property]}
        onPick={(key) => state.updateRule(rule.id, { property: key })}
        placeholder="Filter by..."
        trigger={
          <CellButton aria-label="Filter property">
            <span className="flex items-center gap-1.5">
              {property && <RuleIcon name={property.icon} className="shrink-0 text-fg-muted" />}
              <span className="truncate">{property?.label ?? rule.property}</span>
            </span>
          </CellButton>
        }
      />
      {property ? (
        <>
          <Menu
            open={operatorOpen}
            onOpenChange={setOperatorOpen}
            z={z}
            width="narrow"
            trigger={<CellButton aria-label="Filter operator">{own(OPERATOR_LABELS, rule.operator) ?? rule.operator}</CellButton>}
          >
            {property.operators.map((op) => (
              <MenuCheckboxItem key={op} checked={op === rule.operator} onCheckedChange={() => state.updateRule(rule.id, { operator: op })}>
                {OPERATOR_LABELS[op] ?? op}
              </MenuCheckboxItem>
            ))}
          </Menu>
          <ValueEditor property={property} value={rule.value} onChange={(value) => state.updateRule(rule.id, { value })} onCustomRange={onCustomRange} people={people} numbers={numbers} z={z} />
        </>
      ) : (
        <>
          <span />
          <span />
        </>
      )}
      <Tooltip label="Remove rule">
        <PlainButton aria-label="Remove rule" onClick={() => state.removeRule(rule.id)} className="flex size-7 items-center justify-center rounded-md text-fg-subtle hover:bg-hover hover:text-fg">
          <Icon name="close" size={14} />
        </PlainButton>
      </Tooltip>
    </div>
  );
}
