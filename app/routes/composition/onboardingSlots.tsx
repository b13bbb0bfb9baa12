// What the onboarding wizard's documents and number steps show, from the
// compliance and number screens: the requirements form of the company's
// country, and the pool search with its list (at most the step's height).
import { lazy, Suspense, useState } from "react";
import type { RequirementsFormSlot } from "../../features/banners";
import type { NumberChoiceSlot, NumberChoiceSlotProps } from "../../features/onboarding";
import { capabilityQuery, PoolList, usePoolSearch } from "../../features/numbers";
import { SearchField } from "../../ui/foundations/SearchField";
import { countryByIso } from "../../ui/inputs/countries";

const CountryRequirementsForm = lazy(() => import("../../features/compliance").then((m) => ({ default: m.CountryRequirementsForm })));

export const onboardingRequirementsForm: RequirementsFormSlot = (props) => (
  <Suspense fallback={null}>
    <CountryRequirementsForm {...props} />
  </Suspense>
);

function NumberChoice({ isoCountry, selectedId, onSelect, listMaxHeight }: NumberChoiceSlotProps) {
  const [search, setSearch] = useState("");
  const dialCode = countryByIso(isoCountry)?.dialCode ?? "";
  const pool = usePoolSearch({ dialCode, search, capabilities: capabilityQuery("call"), enabled: dialCode !== "" });
  return (
    <div className="flex flex-col gap-2">
      <SearchField value={search} onChange={setSearch} placeholder="Search by digits" />
      <div style={{ maxHeight: listMaxHeight }} className="flex min-h-0 flex-col overflow-hidden">
        <PoolList pool={pool} selected={selectedId} onSelect={(number) => onSelect({ ...number })} className="min-h-0 flex-1" />
      </div>
    </div>
  );
}

export const onboardingNumberChoice: NumberChoiceSlot = (props) => <NumberChoice {...props} />;
