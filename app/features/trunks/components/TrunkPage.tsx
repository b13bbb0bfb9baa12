import { useVirtualizer } from "@tanstack/react-virtual";
import { useRef, useState, type ReactNode } from "react";
import { useSettingsPlace } from "../../../lib/settings";
import { ActionButton } from "../../../ui/foundations/buttons";
import { CopyField } from "../../../ui/foundations/CopyField";
import { Menu, MenuItem } from "../../../ui/foundations/Menu";
import { StatusTag } from "../../../ui/foundations/StatusTag";
import { displayNumber } from "../../../lib/phone/phoneNumbers";
import { Switch } from "../../../ui/inputs/Switch";
import { RowActionsButton, SettingsDrillPage } from "../../../ui/settings";
import { registerAgain, releaseNumber, removeTrunk } from "../api/trunkActions";
import { useTeamLines } from "../hooks/useTeamLines";
import { useTrunkNumbers, useTrunks } from "../hooks/useTrunkRows";
import { canRetry, registrationLine, releaseQuestion, removeQuestion, shownHost, type Trunk, type TrunkNumber } from "../model/trunkLines";
import { AddNumbersDialog } from "./AddNumbersDialog";
import { CarrierFields, ChangePasswordDialog } from "./TrunkDialogs";
import { setTrunkActive } from "./TrunksTab";

function Card({ title, description, action, children }: { title: string; description?: string; action?: ReactNode; children: ReactNode }) {
  return (
    <section aria-label={title} className="flex flex-col gap-3 rounded-lg border border-line bg-surface p-4">
      <div className="flex items-start justify-between gap-3">
        <div className="flex flex-col gap-0.5">
          <h3 className="text-[14px] leading-[20px] font-semibold">{title}</h3>
          {description && <p className="text-[12px] leading-[16px] text-fg-muted">{description}</p>}
        </div>
        {action}
      </div>
      {children}
    </section>
  );
}

function Fact({ label, children }: { label: string; children: ReactNode }) {
  return (
    <div className="flex min-h-9 items-center justify-between gap-3 border-b border-line py-1.5 text-[13px] last:border-b-0" data-fact={label}>
      <span className="text-fg-muted">{label}</span>
      <span className="flex min-w-0 items-center gap-2">{children}</span>
    </div>
  );
}

/** One trunk's page: its settings, registration or carrier details, and its numbers. */
export function TrunkPage({ trunkId }: { trunkId: string }) {
  const { trunks, loaded } = useTrunks();
  const trunk = trunks.find((t) => t.id === trunkId);
  if (!trunk) {
    return (
      <SettingsDrillPage heading="SIP trunk">
        <p className="py-8 text-center text-[13px] text-fg-muted">{loaded ? "This trunk is no longer here." : "Loading…"}</p>
      </SettingsDrillPage>
    );
  }
  return <TrunkSections trunk={trunk} trunks={trunks} />;
}

function TrunkSections({ trunk, trunks }: { trunk: Trunk; trunks: Trunk[] }) {
  const { navigate } = useSettingsPlace();
  const { numbers: all, loaded } = useTrunkNumbers();
  const numbers = all.filter((n) => n.trunkId === trunk.id);
  const [dialog, setDialog] = useState<"password" | "numbers" | null>(null);
  const [retrying, setRetrying] = useState(false);
  const digest = trunk.authKind === "digest";
  const registration = registrationLine(trunk);
  const remove = async () => {
    if (!window.confirm(removeQuestion(trunk.name))) return;
    if (await removeTrunk(trunk.id)) navigate.back();
  };
  const retry = async () => {
    setRetrying(true);
    await registerAgain(trunk.id);
    setRetrying(false);
  };
  const heading = (
    <span className="flex flex-col gap-0.5">
      <span className="flex items-center gap-2">
        {trunk.name}
        <StatusTag tone={trunk.active ? "positive" : "quiet"}>{trunk.active ? "Active" : "Inactive"}</StatusTag>
      </span>
      <span className="font-mono text-[12px] font-normal text-fg-muted">{shownHost(trunk)}</span>
    </span>
  );
  return (
    <SettingsDrillPage heading={heading}>
      <div className="flex flex-col gap-4" data-trunk-page={trunk.id}>
        <Card title="Settings">
          <div className="flex flex-col">
            <Fact label={digest ? "SIP server" : "Send our calls to"}>
              <span className="truncate font-mono text-[12px]">{trunk.terminationHost}</span>
            </Fact>
            {digest && (
              <>
                <Fact label="Username">{trunk.authUsername ?? "—"}</Fact>
                <Fact label="Password">
                  <span aria-label="Password, hidden">••••••••</span>
                  {trunk.authUsername && (
                    <ActionButton variant="secondary" onClick={() => setDialog("password")}>
                      Change
                    </ActionButton>
                  )}
                </Fact>
              </>
            )}
            <Fact label="Encrypt calls (SRTP)">{trunk.useSrtp ? "On" : "Off"}</Fact>
            <Fact label="Carry calls on this trunk">
              <Switch checked={trunk.active} onChange={(on) => void setTrunkActive(trunk, on)} label="Carry calls on this trunk" />
            </Fact>
          </div>
          <div>
            <ActionButton variant="destructive" onClick={() => void remove()}>
              Remove trunk
            </ActionButton>
          </div>
        </Card>
        {digest ? (
          <Card title="Registration" description="We register with your carrier and keep it renewed. Calls arrive on the registration, not on an address.">
            <Fact label="Where it stands">
              <span data-registration="">{registration.text}</span>
              {registration.tag && <StatusTag tone={registration.tag.tone}>{registration.tag.label}</StatusTag>}
              {canRetry(trunk) && (
                <ActionButton variant="secondary" disabled={retrying} onClick={() => void retry()}>
                  {retrying ? "Registering…" : "Retry"}
                </ActionButton>
              )}
            </Fact>
            <CopyField label="SIP server" value={trunk.terminationHost} />
            <CopyField label="Username" value={trunk.authUsername ?? ""} />
          </Card>
        ) : (
          <Card title="Point your carrier here" description="Paste this into their origination setting, and allow our address.">
            <CarrierFields mintedHost={trunk.mintedHost ?? ""} />
          </Card>
        )}
        <Card
          title="Numbers on this trunk"
          description="Calls for these arrive here. Anything else is turned away."
          action={
            <ActionButton variant="secondary" onClick={() => setDialog("numbers")}>
              Add numbers
            </ActionButton>
          }
        >
          <NumbersTable trunk={trunk} numbers={numbers} loading={!loaded} />
        </Card>
      </div>
      {dialog === "password" && <ChangePasswordDialog trunk={trunk} onClose={() => setDialog(null)} />}
      {dialog === "numbers" && <AddNumbersDialog trunk={trunk} trunks={trunks} numbers={all} onClose={() => setDialog(null)} />}
    </SettingsDrillPage>
  );
}

const NUMBER_TEMPLATE = "minmax(140px,1fr) minmax(100px,1fr) 48px";

const NUMBER_ROW_HEIGHT = 40;

/** The trunk's numbers; a long list draws only the rows in view. */
function NumbersTable({ trunk, numbers, loading }: { trunk: Trunk; numbers: TrunkNumber[]; loading: boolean }) {
  const scroller = useRef<HTMLDivElement>(null);
  // A trunk's number is one of the workspace's numbers: its settings page is found by the number.
  const lines = useTeamLines();
  const lineOf = new Map(lines.map((l) => [l.e164, l.id]));
  const virtualizer = useVirtualizer({ count: numbers.length, getScrollElement: () => scroller.current, estimateSize: () => NUMBER_ROW_HEIGHT, overscan: 6, getItemKey: (i) => numbers[i]!.id, initialRect: { width: 700, height: 400 } });
  if (numbers.length === 0) {
    return <p className="py-4 text-center text-[13px] text-fg-muted">{loading ? "Loading numbers…" : "Nothing yet. Your carrier can be pointed at us, but a call for a number we were not told about is turned away."}</p>;
  }
  return (
    <div role="table" aria-label="Numbers on this trunk" aria-rowcount={numbers.length + 1} className="flex flex-col text-[13px]">
      <div role="row" className="grid gap-3 border-b border-line pb-1.5 text-[12px] font-medium text-fg-muted" style={{ gridTemplateColumns: NUMBER_TEMPLATE }}>
        <span role="columnheader">Number</span>
        <span role="columnheader">Name</span>
        <span role="columnheader" className="text-right">
          Actions
        </span>
      </div>
      <div ref={scroller} role="rowgroup" className="overflow-y-auto" style={{ maxHeight: 400 }}>
        <div className="relative" style={{ height: virtualizer.getTotalSize() }}>
          {virtualizer.getVirtualItems().map((item) => (
            <NumberRow key={item.key} trunk={trunk} number={numbers[item.index]!} numberId={lineOf.get(numbers[item.index]!.phoneNumber) ?? numbers[item.index]!.id} top={item.start} index={item.index} />
          ))}
        </div>
      </div>
    </div>
  );
}

function NumberRow({ trunk, number: n, numberId, top, index }: { trunk: Trunk; number: TrunkNumber; numberId: string; top: number; index: number }) {
  const { navigate } = useSettingsPlace();
  const shown = displayNumber(n.phoneNumber);
  return (
    <div role="row" aria-rowindex={index + 2} aria-label={shown} className="absolute inset-x-0 grid items-center gap-3 border-b border-line" style={{ gridTemplateColumns: NUMBER_TEMPLATE, top, height: NUMBER_ROW_HEIGHT }}>
      <span role="cell" className="truncate">
        {shown}
      </span>
      <span role="cell" className="truncate text-fg-muted">
        {n.name ?? "—"}
      </span>
      <span role="cell" className="flex justify-end">
        <Menu align="end" width="narrow" trigger={<RowActionsButton label={`${shown} actions`} />}>
          <MenuItem onSelect={() => navigate.show("numbers", [{ kind: "number", id: numberId }])}>Edit number</MenuItem>
          <MenuItem tone="destructive" onSelect={() => window.confirm(releaseQuestion(shown)) && void releaseNumber(trunk.id, n.id)}>
            Release
          </MenuItem>
        </Menu>
      </span>
    </div>
  );
}
