import { useState } from "react";
import { ActionButton } from "../../ui/foundations/buttons";
import { KitRow, KitSection } from "../../ui/kit/KitSection";
import {
  PageHeader,
  RowActionsButton,
  SettingGroup,
  SettingRow,
  SettingsDrillPage,
  SettingsItem,
  SettingsListPage,
  SettingsListRow,
  SettingsSection,
} from "../../ui/settings";

const NOUN = { singular: "number", plural: "numbers" };
const COLUMNS = [{ label: "Number" }, { label: "Users" }, { label: "Actions", align: "right" as const }];
const TEMPLATE = "1fr 160px 64px";
const ROWS = [
  { id: "a", label: "Main line", number: "+1 555 010 0100", users: "Demo User" },
  { id: "b", label: "Support desk", number: "+1 555 010 0110", users: "—" },
];

function DemoList({ state }: { state: "loading" | "empty" | "rows" }) {
  const [query, setQuery] = useState("");
  const needle = query.trim().toLowerCase();
  const rows = state === "rows" ? ROWS.filter((r) => !needle || r.label.toLowerCase().includes(needle)) : [];
  return (
    <div className="w-full rounded-lg border border-line bg-raised px-4" data-kit-list={state}>
      <SettingsListPage
        breadcrumb="Numbers"
        description="The phone numbers your team calls and texts from."
        noun={NOUN}
        total={state === "rows" ? ROWS.length : 0}
        shown={rows.length}
        loading={state === "loading"}
        query={query}
        onQuery={setQuery}
        action={{ label: "Buy number", onClick: () => {} }}
        columns={COLUMNS}
        columnTemplate={TEMPLATE}
      >
        {rows.map((r) => (
          <SettingsListRow key={r.id} columnTemplate={TEMPLATE} onClick={() => {}} label={r.label}>
            <span className="flex flex-col">
              <span className="font-medium">{r.label}</span>
              <span className="text-[12px] text-fg-muted">{r.number}</span>
            </span>
            <span className="text-fg-muted">{r.users}</span>
            <span className="flex justify-end">
              <RowActionsButton label="Number actions" />
            </span>
          </SettingsListRow>
        ))}
      </SettingsListPage>
    </div>
  );
}

const toggle = <ActionButton variant="secondary">Configure</ActionButton>;

/** The settings page kit in its states, for the kit page. */
export function SettingsKitDemo() {
  return (
    <>
      <KitSection title="Settings list page">
        <DemoList state="rows" />
        <DemoList state="loading" />
        <DemoList state="empty" />
      </KitSection>
      <KitSection title="Settings page header, sections and items">
        <PageHeader crumbs={[{ label: "Workspace" }, { label: "Preferences" }]} title="Preferences" description="When you can be reached, and where your calls go when you can't." />
        <SettingsSection title="Do not disturb">
          <SettingsItem title="Pause calls" description="Nothing but transfers rings you until it ends." control={toggle} />
          <SettingsItem title="Dimmed item" description="Marked inert: no input reaches it." control={toggle} inert />
        </SettingsSection>
      </KitSection>
      <KitSection title="Setting rows">
        <KitRow label="Wide (640 px)">
          <div className="w-[640px] max-w-full" data-kit-row="wide">
            <SettingRow title="Accept incoming calls" description="If disabled, all calls to this number will be automatically rejected." control={toggle} />
          </div>
        </KitRow>
        <KitRow label="Narrow (360 px)">
          <div className="w-[360px] max-w-full" data-kit-row="narrow">
            <SettingRow title="Accept incoming calls" description="If disabled, all calls to this number will be automatically rejected." control={toggle} />
          </div>
        </KitRow>
        <div className="w-[640px] max-w-full">
          <SettingRow title="Ring behavior" info="Whether callers reach your ring targets directly or go through a call flow first." control={toggle} />
          <SettingRow title="Plain title" plain control={toggle} />
          <SettingRow title="Block row" block description="The control sits under the text at any width." control={toggle} />
          <SettingRow title="Voicemail" description="Disabled with a reason." control={toggle} disabledReason="Only an admin can change this." />
        </div>
        <SettingGroup title="Ring settings" description="Manage your ring behavior settings here." action={<ActionButton variant="secondary">Add</ActionButton>}>
          <SettingRow title="Direct ring" control={toggle} />
          <SettingRow title="Sticky Agent" control={toggle} />
        </SettingGroup>
      </KitSection>
      <KitSection title="Settings drill-in page">
        <div className="h-[260px] w-full overflow-hidden rounded-lg border border-line bg-raised">
          <SettingsDrillPage heading="Sticky Agent" onSave={() => {}} canSave={false} onBack={() => {}}>
            <SettingRow title="Enable sticky agent" description="Repeat callers go back to the agent who last helped them." control={toggle} />
          </SettingsDrillPage>
        </div>
      </KitSection>
    </>
  );
}
