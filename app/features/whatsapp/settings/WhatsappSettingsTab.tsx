import { useSettingsPlace } from "../../../lib/settings";
import { Avatar } from "../../../ui/foundations/Avatar";
import { MenuItem } from "../../../ui/foundations/Menu";
import { Icon } from "../../../ui/icons/Icon";
import { displayNumber } from "../../../lib/phone/phoneNumbers";
import { matching, RowActionsMenu, SettingsListPage, SettingsListRow, useListSearch } from "../../../ui/settings";
import { useSenders } from "../hooks/useWhatsappRows";

const COLUMNS = [{ label: "Sender" }, { label: "Users" }, { label: "Actions", align: "right" as const }];
const TEMPLATE = "minmax(220px,2fr) minmax(120px,1fr) 64px";
const matchesSender = matching<{ name: string; e164: string; wabaId: string }>((s, q) => [s.name, displayNumber(s.e164), s.e164, s.wabaId].some((v) => v.toLowerCase().includes(q)));

/** The "WhatsApp" settings tab: the team's senders. */
export function WhatsappSettingsTab() {
  const { senders, loaded } = useSenders();
  const { navigate } = useSettingsPlace();
  const { shown, search } = useListSearch(senders, matchesSender);
  const open = (id: string) => navigate.open({ kind: "sender", id });
  return (
    <SettingsListPage
      description={
        <>
          The WhatsApp senders your team messages from.{" "}
          <span data-sender-count="" className="text-fg-subtle">
            {shown.length === senders.length ? `${senders.length} ${senders.length === 1 ? "sender" : "senders"}` : `${shown.length} of ${senders.length} senders`}
          </span>
        </>
      }
      noun={{ singular: "sender", plural: "senders" }}
      {...search}
      loading={!loaded}
      columns={COLUMNS}
      columnTemplate={TEMPLATE}
    >
      {shown.map((s) => (
        <SettingsListRow key={s.serverId} columnTemplate={TEMPLATE} onClick={() => open(s.serverId)} label={s.name}>
          <span className="flex min-w-0 items-center gap-2.5">
            <span className="flex size-7 shrink-0 items-center justify-center rounded-full bg-[#25d366]/15 text-[#128c4b]">
              <Icon name="whatsapp" size={15} />
            </span>
            <span className="flex min-w-0 flex-col">
              <span className="truncate font-medium">{s.name}</span>
              <span className="truncate text-[12px] text-fg-muted">{displayNumber(s.e164)}</span>
            </span>
          </span>
          <span className="flex min-w-0 items-center gap-1.5">
            {s.users.length === 0 ? (
              <span className="text-fg-muted">—</span>
            ) : (
              <span className="flex -space-x-1.5">
                {s.users.slice(0, 4).map((u) => (
                  <Avatar key={u.user_id} name={u.name} email={u.email} photoUrl={u.profile_photo_url} teammate size={22} className="ring-2 ring-surface" />
                ))}
              </span>
            )}
          </span>
          <RowActionsMenu label="Sender actions">
            <MenuItem onSelect={() => open(s.serverId)}>Sender settings</MenuItem>
          </RowActionsMenu>
        </SettingsListRow>
      ))}
    </SettingsListPage>
  );
}
