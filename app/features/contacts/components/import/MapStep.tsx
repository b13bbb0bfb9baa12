import { useMemo } from "react";
import { Select } from "../../../../ui/foundations/Select";
import { Icon } from "../../../../ui/icons/Icon";
import { fieldChoices, fieldHolders, fieldLabel, matchedCount, type MappedField, type Mapping } from "../../import/fields";
import type { Sheet } from "../../import/readSheet";
import { columnSamples, requiredNote, unmatchedWarning } from "../../import/wizard";

export function MapStep({ sheet, mapping, onMap }: { sheet: Sheet; mapping: Mapping; onMap: (heading: string, field: MappedField) => void }) {
  // Worked out once per sheet and once per mapping, not once per heading.
  const samples = useMemo(() => columnSamples(sheet), [sheet]);
  const holders = useMemo(() => fieldHolders(mapping), [mapping]);
  const warning = unmatchedWarning(sheet.headings.length - matchedCount(mapping));
  return (
    <div className="flex flex-col gap-3">
      <ul className="flex flex-col divide-y divide-line rounded-lg border border-line">
        {sheet.headings.map((heading, column) => {
          const current = mapping.get(heading) ?? "skip";
          const options = fieldChoices(holders, heading).map((key) => ({ key, label: fieldLabel(key) }));
          return (
            <li key={heading} className="flex items-center gap-3 px-3 py-2">
              <div className="min-w-0 flex-1">
                <p className="truncate text-[13px] font-medium text-fg">{heading}</p>
                <p className="truncate text-[12px] text-fg-muted">{samples[column]}</p>
              </div>
              <Select
                value={current}
                options={options}
                onSelect={(field) => onMap(heading, field)}
                ariaLabel={`Field for ${heading}`}
                label={fieldLabel(current)}
                className="w-[180px] justify-between"
              />
            </li>
          );
        })}
      </ul>
      <p className="text-[12px] text-fg-muted">{requiredNote()}</p>
      {warning && (
        <p className="flex items-center gap-2 text-[12px] text-fg-muted" role="status">
          <Icon name="warning" size={14} className="shrink-0 text-amber-600" />
          {warning}
        </p>
      )}
    </div>
  );
}
