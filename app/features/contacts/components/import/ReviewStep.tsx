import { Select } from "../../../../ui/foundations/Select";
import { TextInput } from "../../../../ui/foundations/fields";
import { cn } from "../../../../ui/foundations/cn";
import type { Preflight } from "../../import/prepareRows";
import type { WizardActions, WizardState } from "../../import/useContactImport";
import { DUPLICATE_RULES, VISIBILITIES, type Visibility } from "../../import/wizard";

function Count({ label, value, alert }: { label: string; value: number; alert?: boolean }) {
  return (
    <div className="flex flex-1 flex-col gap-0.5 rounded-lg border border-line px-3 py-2.5" data-testid={`count-${label}`}>
      <span className="text-[12px] text-fg-muted">{label}</span>
      <span className={cn("text-[20px] leading-[26px] font-semibold", alert ? "text-danger" : "text-fg")}>{value.toLocaleString()}</span>
    </div>
  );
}

export function ReviewStep({ state, preflight, actions }: { state: WizardState; preflight: Preflight; actions: WizardActions }) {
  return (
    <div className="flex flex-col gap-5">
      <div className="flex gap-3">
        <Count label="Ready to import" value={preflight.rows.length} />
        <Count label="Already in Quillmere" value={preflight.existing} />
        <Count label="Rows with problems" value={preflight.problems.length} alert={preflight.problems.length > 0} />
      </div>
      <div className="flex flex-col gap-1.5">
        <label htmlFor="import-name" className="text-[13px] font-semibold text-fg">
          Name this import
        </label>
        <TextInput id="import-name" aria-label="Import name" placeholder="February trade show" value={state.name} onChange={(e) => actions.setName(e.target.value)} />
        <p className="text-[12px] text-fg-subtle">Becomes a filter on the contacts list, so you can find this batch again.</p>
      </div>
      <fieldset className="flex flex-col gap-1">
        <legend className="mb-1.5 text-[13px] font-semibold text-fg">If the number is already a contact</legend>
        {DUPLICATE_RULES.map((rule) => (
          <label key={rule.key} className="flex cursor-pointer items-center gap-2.5 rounded-md px-2 py-1.5 text-[13px] hover:bg-hover">
            <input type="radio" name="duplicate-rule" className="accent-[var(--qm-accent)]" checked={state.rule === rule.key} onChange={() => actions.setRule(rule.key)} />
            {rule.label}
          </label>
        ))}
      </fieldset>
      <div className="flex items-center justify-between gap-3">
        <span className="text-[13px] font-semibold text-fg">Who can see them</span>
        <Select<Visibility> value={state.visibility} options={VISIBILITIES} onSelect={actions.setVisibility} ariaLabel="Who can see them" menuWidth="narrow" />
      </div>
    </div>
  );
}
