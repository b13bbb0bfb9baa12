import { useState } from "react";
import { useSettingsPlace } from "../../../lib/settings";
import { MenuItem } from "../../../ui/foundations/Menu";
import { Switch } from "../../../ui/inputs/Switch";
import { RowActionsMenu, SettingsListPage, SettingsListRow, useListSearch } from "../../../ui/settings";
import { removeTrunk, switchTrunk } from "../api/trunkActions";
import { useTrunks } from "../hooks/useTrunkRows";
import { authLabel, filterTrunks, removeQuestion, shownHost, switchOffQuestion, type Trunk } from "../model/trunkLines";
import { AddTrunkDialog, CarrierDialog } from "./TrunkDialogs";

const COLUMNS = [{ label: "Name" }, { label: "Status" }, { label: "Numbers" }, { label: "Actions", align: "right" as const }];
const TEMPLATE = "minmax(220px,2fr) 96px 80px 64px";

/** Switching off asks first; switching on never does. */
export async function setTrunkActive(t: Pick<Trunk, "id" | "name">, active: boolean): Promise<void> {
  if (!active && !window.confirm(switchOffQuestion(t.name))) return;
  await switchTrunk(t.id, active);
}

/** The "SIP trunks" tab: the team's own carriers. */
export function TrunksTab() {
  const { trunks, loaded } = useTrunks();
  const { shown, search } = useListSearch(trunks, filterTrunks);
  const [adding, setAdding] = useState(false);
  const [carrier, setCarrier] = useState<string | null>(null);
  const { navigate } = useSettingsPlace();
  return (
    <>
      <SettingsListPage
        description="Carriers you already pay for, carrying calls on your own numbers."
        noun={{ singular: "trunk", plural: "trunks" }}
        {...search}
        loading={!loaded}
        action={{ label: "Add trunk", onClick: () => setAdding(true) }}
        columns={COLUMNS}
        columnTemplate={TEMPLATE}
      >
        {shown.map((t) => (
          <SettingsListRow key={t.id} columnTemplate={TEMPLATE} label={t.name} onClick={() => navigate.open({ kind: "trunk", id: t.id })}>
            <span className="flex min-w-0 flex-col">
              <span className="flex min-w-0 items-baseline gap-2">
                <span className="truncate font-medium">{t.name}</span>
                <span className="shrink-0 text-[12px] text-fg-muted">{authLabel(t)}</span>
              </span>
              <span className="truncate font-mono text-[12px] text-fg-muted">{shownHost(t)}</span>
            </span>
            <span onClick={(e) => e.stopPropagation()}>
              <Switch checked={t.active} onChange={(on) => void setTrunkActive(t, on)} label={`Carry calls on ${t.name}`} />
            </span>
            <span data-number-count="">{t.numberCount}</span>
            <RowActionsMenu label="Trunk actions">
              {t.authKind === "ip" && t.mintedHost && <MenuItem onSelect={() => setCarrier(t.mintedHost)}>Connection details</MenuItem>}
              <MenuItem tone="destructive" onSelect={() => window.confirm(removeQuestion(t.name)) && void removeTrunk(t.id)}>
                Remove trunk
              </MenuItem>
            </RowActionsMenu>
          </SettingsListRow>
        ))}
      </SettingsListPage>
      {adding && (
        <AddTrunkDialog
          onClose={() => setAdding(false)}
          onAdded={(trunk) => {
            setAdding(false);
            if (trunk.minted_host) setCarrier(trunk.minted_host);
          }}
        />
      )}
      {carrier && <CarrierDialog mintedHost={carrier} onClose={() => setCarrier(null)} />}
    </>
  );
}
