import { Select } from "../../../../ui/foundations/Select";
import { Icon } from "../../../../ui/icons/Icon";
import { fieldLabel, IMPORT_FIELDS, SKIP_LABEL, type MappedField, type Mapping } from "../../import/fields";
import type { Sheet } from "../../import/readSheet";
import { columnSample, requiredNote, unmatchedWarning } from "../../import/wizard";

export function MapStep({ sheet, mapping, onMap }: { sheet: Sheet; mapping: Mapping; onMap: (heading: string, field: MappedField) => void }) {
  const unmatched = sheet.headings.filter((h) => (mapping[h] ?? "skip") === "skip").length;
  const warning = unmatchedWarning(unmatched);
  return (
    <div className="flex flex-col gap-3">
      <ul className="flex flex-col divide-y divide-line rounded-lg border border-line">
        {sheet.headings.map((heading) => {
          const current = mapping[heading] ?? "skip";
          const takenElsewhere = new Set(Object.entries(mapping).filter(([h, f]) => h !== heading && f !== "skip").map(([, f]) => f));
          const options = [
            ...IMPORT_FIELDS.filter((f) => !takenElsewhere.has(f.field)).map((f) => ({ key: f.field as MappedField, label: f.label })),
            { key: "skip" as MappedField, label: SKIP_LABEL },
          ];
          return (
            <li key={heading} className="flex items-center gap-3 px-3 py-2">
              <div className="min-w-0 flex-1">
                <p className="truncate text-[13px] font-medium text-fg">{heading}</p>
                <p className="truncate text-[12px] text-fg-muted">{columnSample(sheet, heading)}</p>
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
