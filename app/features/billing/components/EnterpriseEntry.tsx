import { ActionButton } from "../../../ui/foundations/buttons";
import type { EnterpriseEntry as Entry } from "../model/plans";
import { enterpriseMailto } from "../salesContact";

export function EnterpriseEntry({ entry }: { entry: Entry }) {
  return (
    <section aria-label={entry.name} className="flex flex-col gap-3 rounded-[18px] border border-line bg-surface p-5 sm:flex-row sm:items-center sm:justify-between">
      <div className="flex flex-col gap-1">
        <h3 className="text-[16px] leading-[22px] font-semibold">{entry.name}</h3>
        {entry.tagline && <p className="text-[13px] leading-[18px] text-fg-muted">{entry.tagline}</p>}
      </div>
      <ActionButton variant="secondary" className="h-9" onClick={() => window.open(enterpriseMailto(), "_blank", "noopener,noreferrer")}>
        {entry.actionLabel}
      </ActionButton>
    </section>
  );
}
