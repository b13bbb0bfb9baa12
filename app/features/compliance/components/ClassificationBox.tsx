import { countryName, useComplianceClassification } from "../../../lib/compliance";

/** How the team is registered, and why no country asks it again. */
export function ClassificationBox({ country }: { country?: string | null }) {
  const { data } = useComplianceClassification();
  const individual = data?.entity_type === "individual";
  return (
    <div className="flex flex-col gap-0.5 rounded-md border border-line bg-sunken px-3 py-2.5" data-classification="">
      <p className="text-[13px] leading-[18px] font-medium">You’re registered as {individual ? "an individual" : "a business"}</p>
      <p className="text-[12px] leading-[16px] text-fg-muted">
        From what you told us when you set up Quillmere. It’s what {country ? countryName(country) : "every country"} judges you by, so it’s stated here rather than asked again.
      </p>
    </div>
  );
}
