// The "Call queues" settings tab: search, "New queue" and a row per queue.
import { useMemo } from "react";
import { useTableStore } from "../../../lib/db";
import { useTeamDirectory } from "../../../lib/numbers/useTeamDirectory";
import { distributionLabel } from "../../../lib/queues";
import { useSettingsPlace } from "../../../lib/settings";
import { MenuItem } from "../../../ui/foundations/Menu";
import { error as toastError, success as toastSuccess } from "../../../ui/foundations/toastStore";
import { matching, RowActionsMenu, SettingsListPage, SettingsListRow, useListSearch } from "../../../ui/settings";
import { removeQueue } from "../api/queueWrites";
import { queueRowsStore } from "../hooks/queueRows";
import { MemberFaces } from "./MemberFaces";

const COLUMNS = [{ label: "Name" }, { label: "Distribution" }, { label: "Members" }, { label: "Actions", align: "right" as const }];
const TEMPLATE = "minmax(200px,2fr) minmax(120px,1fr) minmax(120px,1fr) 64px";
const matchesQueue = matching<{ name: string | null }>((x, q) => (x.name ?? "").toLowerCase().includes(q));

/** Asks in the browser's own words, then deletes; the list follows the pushed deletion. */
export async function confirmAndDelete(id: string, name: string, confirm: (text: string) => boolean = (t) => window.confirm(t)): Promise<void> {
  if (!confirm(`Delete "${name}"? This can't be undone.`)) return;
  const result = await removeQueue(id);
  if (result.success) toastSuccess("Queue deleted");
  else toastError(result.error || "Failed to delete queue");
}

export function QueuesTab() {
  const { records, loaded } = useTableStore(queueRowsStore);
  const directory = useTeamDirectory();
  const { navigate } = useSettingsPlace();
  const queues = useMemo(() => [...records].sort((a, b) => (a.name ?? "").localeCompare(b.name ?? "", undefined, { sensitivity: "base" })), [records]);
  const { shown, search } = useListSearch(queues, matchesQueue);
  const open = (id: string | null) => navigate.open({ kind: "queue", id });
  return (
    <SettingsListPage
      breadcrumb="Call queues"
      description="Where callers wait, and the teammates each queue rings."
      noun={{ singular: "queue", plural: "queues" }}
      {...search}
      loading={!loaded}
      action={{ label: "New queue", onClick: () => open(null) }}
      columns={COLUMNS}
      columnTemplate={TEMPLATE}
    >
      {shown.map((row) => {
        const name = row.name ?? "";
        const faces = (Array.isArray(row.memberUserIds) ? row.memberUserIds : []).map((id) => {
          const m = directory.member(id);
          return { id, name: m?.name ?? null, email: m?.email ?? null, photoUrl: m?.photoUrl ?? null };
        });
        return (
          <SettingsListRow key={row.serverId} columnTemplate={TEMPLATE} onClick={() => open(row.serverId)} label={name}>
            <span className="flex min-w-0 items-center gap-2.5">
              <span className="text-[18px]" aria-hidden>
                {row.emoji || "🎧"}
              </span>
              <span className="truncate font-medium">{name}</span>
            </span>
            <span className="truncate text-fg-muted">{distributionLabel(row.distribution)}</span>
            <span className="flex min-w-0">{faces.length === 0 ? <span className="text-fg-muted">—</span> : <MemberFaces faces={faces} size={22} />}</span>
            <RowActionsMenu label="Queue actions">
              <MenuItem onSelect={() => open(row.serverId)}>Edit</MenuItem>
              <MenuItem tone="destructive" onSelect={() => void confirmAndDelete(row.serverId, name)}>
                Delete
              </MenuItem>
            </RowActionsMenu>
          </SettingsListRow>
        );
      })}
    </SettingsListPage>
  );
}
