import { useState } from "react";
import { useTeamDirectory } from "../../../lib/numbers/useTeamDirectory";
import { Avatar } from "../../../ui/foundations/Avatar";
import { cn } from "../../../ui/foundations/cn";
import { MenuItem } from "../../../ui/foundations/Menu";
import { error as toastError, success as toastSuccess } from "../../../ui/foundations/toastStore";
import { displayNumber } from "../../../lib/phone/phoneNumbers";
import { matching, RowActionsMenu, SettingsListPage, SettingsListRow, useListSearch } from "../../../ui/settings";
import { updateDeskPhone } from "../api/deskPhoneActions";
import { useDeskPhones, useLivenessNow } from "../hooks/useDeskPhones";
import { useTeamLines } from "../hooks/useTeamLines";
import { DESK_PHONE_STATE_LABELS, deskPhoneState, type DeskPhoneRow } from "../model/deskPhoneState";
import { EditDeskPhoneDialog } from "./EditDeskPhoneDialog";

const COLUMNS = [{ label: "Phone" }, { label: "Assigned to" }, { label: "Caller ID" }, { label: "Actions", align: "right" as const }];
const TEMPLATE = "minmax(200px,2fr) minmax(140px,1.5fr) minmax(120px,1fr) 64px";
const matchesPhone = matching<DeskPhoneRow>((p, q) => p.label.toLowerCase().includes(q));

async function setEnabled(phone: DeskPhoneRow, enabled: boolean) {
  const result = await updateDeskPhone(phone.id, { enabled });
  if (result.success) toastSuccess(enabled ? "Desk phone enabled" : "Desk phone disabled");
  else toastError(result.error ?? "Failed to update desk phone");
}

/** The "Desk phones" tab: the handsets provisioned for the team. */
export function DeskPhonesTab() {
  const { phones, loaded } = useDeskPhones();
  const now = useLivenessNow(phones);
  const directory = useTeamDirectory();
  const lines = useTeamLines();
  const { shown, search } = useListSearch(phones, matchesPhone);
  const [editing, setEditing] = useState<string | null>(null);
  const editingPhone = phones.find((p) => p.id === editing) ?? null;
  return (
    <>
      <SettingsListPage
        description="The handsets provisioned for your team, and who each one rings."
        noun={{ singular: "desk phone", plural: "desk phones" }}
        {...search}
        loading={!loaded}
        columns={COLUMNS}
        columnTemplate={TEMPLATE}
      >
        {shown.map((p) => {
          const state = deskPhoneState(p, now);
          const label = DESK_PHONE_STATE_LABELS[state];
          const owner = p.userId ? directory.member(p.userId) : null;
          const line = lines.find((l) => l.id === p.phoneNumberId);
          return (
            <SettingsListRow key={p.id} columnTemplate={TEMPLATE} label={p.label} onClick={() => setEditing(p.id)}>
              <span className="flex min-w-0 items-center gap-2.5">
                <span title={label} aria-hidden className={cn("size-2 shrink-0 rounded-full", state === "online" ? "bg-success" : "bg-line-strong")} />
                <span className="flex min-w-0 flex-col">
                  <span className={cn("truncate font-medium", !p.enabled && "text-fg-subtle")}>{p.label}</span>
                  <span className="truncate text-[12px] text-fg-muted" data-phone-state={state}>
                    {label}
                  </span>
                </span>
              </span>
              <span className="flex min-w-0 items-center gap-2">
                {owner ? (
                  <>
                    <Avatar name={owner.name} email={owner.email} photoUrl={owner.photoUrl} teammate size={22} />
                    <span className="truncate">{owner.name ?? owner.email}</span>
                  </>
                ) : (
                  <span className="text-fg-muted">Shared</span>
                )}
              </span>
              <span className="truncate">{line ? displayNumber(line.e164) : "—"}</span>
              <RowActionsMenu label="Desk phone actions">
                <MenuItem onSelect={() => setEditing(p.id)}>Edit desk phone</MenuItem>
                <MenuItem onSelect={() => void setEnabled(p, !p.enabled)}>{p.enabled ? "Disable" : "Enable"}</MenuItem>
              </RowActionsMenu>
            </SettingsListRow>
          );
        })}
      </SettingsListPage>
      {editingPhone && <EditDeskPhoneDialog key={editingPhone.id} phone={editingPhone} lines={lines} members={directory.members} onClose={() => setEditing(null)} />}
    </>
  );
}
