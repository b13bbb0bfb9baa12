// What the set-up window shows from the number screens: the pool search
// with its purchase for the owed country, and the ring-target editor.
import { useState } from "react";
import { capabilityQuery, numberDialogs, PoolList, usePoolSearch, usePurchase, type PoolNumber } from "../../features/numbers";
import type { PickActions, SetupWindowSlots } from "../../features/setup-window";
import { SearchField } from "../../ui/foundations/SearchField";
import { countryByIso } from "../../ui/inputs/countries";

function PickNumber({ country, onBought, actions }: { country: string | null; onBought(numberId: string): void; actions(state: PickActions): React.ReactNode }) {
  const [search, setSearch] = useState("");
  const [selected, setSelected] = useState<PoolNumber | null>(null);
  const dialCode = country ? (countryByIso(country)?.dialCode ?? "") : "";
  const pool = usePoolSearch({ dialCode, search, capabilities: capabilityQuery("call"), enabled: dialCode !== "" });
  const { purchase, buying } = usePurchase();
  const buy = async () => {
    if (!selected) return;
    const bought = await purchase(selected.id);
    if (bought?.phone_number_id) onBought(bought.phone_number_id);
  };
  return (
    <div className="flex h-full min-h-0 flex-col gap-2">
      <SearchField value={search} onChange={setSearch} placeholder="Search by digits" />
      <div className="flex min-h-0 flex-1 flex-col overflow-hidden">
        <PoolList pool={pool} selected={selected?.id ?? null} onSelect={(number) => setSelected({ ...number })} className="min-h-0 flex-1" />
      </div>
      <div className="-mx-6">{actions({ canContinue: selected !== null, buying, onContinue: () => void buy() })}</div>
    </div>
  );
}

export const setupWindowSlots: SetupWindowSlots = {
  pick: (props) => <PickNumber {...props} />,
  ringTargets: (numberId, close) => numberDialogs["ring-targets"]!({ kind: "ring-targets", numberId }, close),
};
