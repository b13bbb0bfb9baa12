import { useMemo } from "react";
import { createTableStore, useTableStore, type PhoneNumber } from "../../../lib/db";
import { useFlag } from "../../../lib/flags";
import { numberDetailFromRow } from "../../../lib/numbers";
import { usePermissions } from "../../../lib/profile";
import { useSettingsPlace } from "../../../lib/settings";
import { Avatar } from "../../../ui/foundations/Avatar";
import { MenuItem } from "../../../ui/foundations/Menu";
import { Tooltip } from "../../../ui/foundations/Tooltip";
import { Icon } from "../../../ui/icons/Icon";
import { matching, RowActionsMenu, SettingsListPage, SettingsListRow, useListSearch } from "../../../ui/settings";

const numbersStore = createTableStore<PhoneNumber>("phone_numbers", ["phone_number", "name", "emoji", "sms_status", "state", "users", "channel"]);
const COLUMNS = [{ label: "Number" }, { label: "Capabilities" }, { label: "Users" }, { label: "Actions", align: "right" as const }];
const TEMPLATE = "minmax(220px,2fr) 120px minmax(120px,1fr) 64px";
const matchesNumber = matching<{ display: string; phoneNumber: string; label: string }>((r, q) => [r.display, r.phoneNumber, r.label].some((v) => v.toLowerCase().includes(q)));

export function NumbersTab() {
  const { records, loaded } = useTableStore(numbersStore);
  const { navigate } = useSettingsPlace();
  const permissions = usePermissions();
  const purchasing = useFlag("enable_number_purchasing");
  const rows = useMemo(
    () =>
      records
        .map(numberDetailFromRow)
        .sort((a, b) => (a.phoneNumber < b.phoneNumber ? -1 : a.phoneNumber > b.phoneNumber ? 1 : 0))
        .map((d) => ({ ...d, label: d.name || "Number" })),
    [records],
  );
  const { shown, search } = useListSearch(rows, matchesNumber);
  const open = (id: string) => navigate.open({ kind: "number", id });
  return (
    <SettingsListPage
      description="The phone numbers your team calls and texts from."
      noun={{ singular: "number", plural: "numbers" }}
      {...search}
      loading={!loaded}
      action={purchasing && permissions.canManageNumbers ? { label: "Buy number", onClick: () => navigate.openDialog({ kind: "buy-number" }) } : undefined}
      columns={COLUMNS}
      columnTemplate={TEMPLATE}
    >
      {shown.map((n) => (
        <SettingsListRow key={n.id} columnTemplate={TEMPLATE} onClick={() => open(n.id)} label={n.label}>
          <span className="flex min-w-0 items-center gap-2.5">
            {/* A slot of its own width, so names line up whether a number has an emoji or not. */}
            <span aria-hidden className="inline-flex w-6 shrink-0 justify-center text-[18px] leading-none">
              {n.emoji ?? ""}
            </span>
            <span className="flex min-w-0 flex-col">
              <span className="truncate font-medium">{n.label}</span>
              <span className="truncate text-[12px] text-fg-muted">{n.display}</span>
            </span>
          </span>
          <span className="flex items-center gap-1.5 text-fg-muted">
            {n.held ? (
              <span className="rounded-full bg-danger-soft px-2 py-0.5 text-[11px] font-medium text-danger">Not live</span>
            ) : (
              <>
                <Tooltip label="Voice calls">
                  <span role="img" tabIndex={0} aria-label="Voice calls" className="inline-flex">
                    <Icon name="phone" size={15} />
                  </span>
                </Tooltip>
                {(n.smsStatus === "supported" || n.smsStatus === "enabled") && (
                  <Tooltip label="SMS">
                    <span role="img" tabIndex={0} aria-label="SMS" className="inline-flex">
                      <Icon name="chatBubble" size={15} />
                    </span>
                  </Tooltip>
                )}
              </>
            )}
          </span>
          <span className="flex min-w-0 items-center gap-1.5">
            {n.users.length === 0 ? (
              <span className="text-fg-muted">—</span>
            ) : (
              <>
                <span className="flex -space-x-1.5">
                  {n.users.slice(0, 4).map((u) => (
                    <Avatar key={u.user_id} name={u.name} email={u.email} photoUrl={u.profile_photo_url} teammate size={22} className="ring-2 ring-surface" />
                  ))}
                </span>
                {n.users.length === 1 && <span className="truncate text-[12px] text-fg-muted">{n.users[0]!.name || n.users[0]!.email}</span>}
              </>
            )}
          </span>
          <RowActionsMenu label="Number actions">
            <MenuItem onSelect={() => open(n.id)}>Number settings</MenuItem>
          </RowActionsMenu>
        </SettingsListRow>
      ))}
    </SettingsListPage>
  );
}
