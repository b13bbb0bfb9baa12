import { useQuery } from "@tanstack/react-query";
import { useState } from "react";
import { shortAgoLabel } from "../../../lib/time/relativeTime";
import { cn } from "../../../ui/foundations/cn";
import { MenuItem } from "../../../ui/foundations/Menu";
import { StatusTag } from "../../../ui/foundations/StatusTag";
import { RowActionsMenu, SettingsListPage, SettingsListRow, useListSearch } from "../../../ui/settings";
import { apiKeysQuery, canCreateKey, deleteKey, filterKeys, revokeKey, type ApiKey } from "../api/keys";
import { CopyKeyDialog, CreateKeyDialog } from "./KeyDialogs";

const COLUMNS = [{ label: "Name" }, { label: "Scopes" }, { label: "Last used" }, { label: "Actions", align: "right" as const }];
const TEMPLATE = "minmax(200px,2fr) minmax(160px,2fr) 110px 64px";
const NO_KEYS: ApiKey[] = [];

function KeyActions({ k }: { k: ApiKey }) {
  return (
    <RowActionsMenu label="Key actions">
      {k.revokedAt ? (
        <MenuItem tone="destructive" onSelect={() => window.confirm(`Delete "${k.name}" from the list?`) && void deleteKey(k.id)}>
          Delete key
        </MenuItem>
      ) : (
        <MenuItem tone="destructive" onSelect={() => window.confirm(`Revoke "${k.name}"? Anything using this key stops working immediately.`) && void revokeKey(k.id)}>
          Revoke key
        </MenuItem>
      )}
    </RowActionsMenu>
  );
}

/** The "API" tab: the workspace's keys. A new key's token lives in this screen's state only while its dialog is open. */
export function ApiKeysTab() {
  const { data, isPending } = useQuery(apiKeysQuery);
  const [creating, setCreating] = useState(false);
  const [token, setToken] = useState<string | null>(null);
  const keys = data?.keys ?? NO_KEYS;
  const { shown, search } = useListSearch(keys, filterKeys);
  return (
    <>
      <SettingsListPage
        description="Keys let your own software use Quillmere — send a message, read a call, sync your contacts."
        noun={{ singular: "key", plural: "keys" }}
        {...search}
        loading={isPending}
        action={data && canCreateKey(keys, data.maxKeys) ? { label: "Create key", onClick: () => setCreating(true) } : undefined}
        columns={COLUMNS}
        columnTemplate={TEMPLATE}
      >
        {shown.map((k) => (
          <SettingsListRow key={k.id} columnTemplate={TEMPLATE} label={k.name}>
            <span className="flex min-w-0 flex-col">
              <span className="flex min-w-0 items-center gap-2">
                <span className={cn("truncate font-medium", k.revokedAt && "text-fg-subtle")}>{k.name}</span>
                {k.revokedAt && <StatusTag tone="quiet">Revoked</StatusTag>}
              </span>
              <span className="truncate font-mono text-[12px] text-fg-muted">{k.masked}</span>
            </span>
            <span className="truncate text-fg-muted">{k.scopes.join(", ")}</span>
            <span className="text-fg-muted">{(k.lastUsedAt && shortAgoLabel(k.lastUsedAt)) || "Never used"}</span>
            <KeyActions k={k} />
          </SettingsListRow>
        ))}
      </SettingsListPage>
      {creating && (
        <CreateKeyDialog
          availableScopes={data?.availableScopes ?? null}
          onClose={() => setCreating(false)}
          onCreated={(t) => {
            setCreating(false);
            setToken(t);
          }}
        />
      )}
      {token !== null && <CopyKeyDialog token={token} onClose={() => setToken(null)} />}
    </>
  );
}
