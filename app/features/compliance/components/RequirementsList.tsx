import { isOpen, requirementBadge, requirementKind, requirementLabel, REP_EMAIL, type FormRow, type RequirementsForm } from "../../../lib/compliance";
import { TextInput } from "../../../ui/foundations/fields";
import { Select } from "../../../ui/foundations/Select";
import { AddressFields } from "./AddressFields";
import { FileDrop } from "./FileDrop";
import { StatusBadge } from "./StatusBadge";

function RowInput({ row, form }: { row: FormRow; form: RequirementsForm }) {
  const r = row.requirement;
  const label = requirementLabel(r);
  const disabled = form.sending;
  switch (requirementKind(r)) {
    case "value":
      return <TextInput look="field" aria-label={label} placeholder={label} value={form.values[r.name] ?? ""} disabled={disabled} onChange={(e) => form.setValue(r.name, e.target.value)} />;
    case "choice":
      return (
        <Select
          align="start"
          ariaLabel={label}
          value={form.values[r.name] || null}
          label={`Choose ${label.toLowerCase()}`}
          options={(r.choices ?? []).map((c) => ({ key: c, label: c }))}
          onSelect={(c) => form.setValue(r.name, c)}
          className="w-full justify-between"
        />
      );
    case "address":
      return <AddressFields iso={(form.check?.iso_country ?? "").toUpperCase()} parts={form.address} onChange={form.setAddressPart} disabled={disabled} />;
    case "upload":
      return <FileDrop picked={form.files[r.name]} onPick={(file) => form.pickFile(r.name, file)} accepts={r.accepts ?? []} disabled={disabled} />;
  }
}

/** The form's rows: open requirements with their inputs, the others as summaries. */
export function RequirementsList({ form }: { form: RequirementsForm }) {
  return (
    <ul className="flex flex-col gap-4" aria-label="Requirements">
      {form.rows.map((row) => {
        const r = row.requirement;
        const label = requirementLabel(r);
        if (!isOpen(r)) {
          return (
            <li key={r.name} data-requirement={r.name} className="flex items-center justify-between gap-3 rounded-md bg-sunken px-3 py-2 text-[13px]">
              <span className="min-w-0 truncate font-medium">{label}</span>
              <span className="flex items-center gap-2 text-fg-muted">
                With our reviewers
                <StatusBadge badge={requirementBadge(r)} />
              </span>
            </li>
          );
        }
        return (
          <li key={r.name} data-requirement={r.name} className="flex flex-col gap-1.5">
            <span className="text-[13px] leading-[18px] font-medium">
              {label}
              {row.blocking ? (
                <span className="text-danger" aria-hidden="true">
                  {" "}
                  *
                </span>
              ) : (
                <span className="font-normal text-fg-muted"> · optional</span>
              )}
            </span>
            <RowInput row={row} form={form} />
            {r.state === "rejected" ? (
              <p className="text-[12px] leading-[16px] text-danger">{r.reason ? `Refused — ${r.reason}` : "Refused"}</p>
            ) : r.name === REP_EMAIL ? (
              <p className="text-[12px] leading-[16px] text-fg-muted">We’ll write here when it’s decided</p>
            ) : null}
          </li>
        );
      })}
    </ul>
  );
}
