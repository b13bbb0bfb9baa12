import { useState } from "react";
import { useSettingsPlace } from "../../../lib/settings";
import { cn } from "../../../ui/foundations/cn";
import { MenuItem } from "../../../ui/foundations/Menu";
import { shortAgoLabel } from "../../../lib/time/relativeTime";
import { StatusTag } from "../../../ui/foundations/StatusTag";
import { matching, RowActionsMenu, SettingsListPage, SettingsListRow, useListSearch } from "../../../ui/settings";
import { deleteQuestion, removeWebhook, sendTest, switchWebhook, turnOffQuestion } from "../api/webhooks";
import { useWebhooks } from "../hooks/useWebhookRows";
import { displayName, eventsSummary, HEALTH_TAGS, isOn, numbersSummary, statusLine, type WebhookRow } from "../model/webhookLines";
import { WebhookDialog } from "./WebhookDialog";

const COLUMNS = [{ label: "Webhook" }, { label: "Status" }, { label: "Actions", align: "right" as const }];
const TEMPLATE = "minmax(260px,3fr) minmax(160px,1.5fr) 64px";
const matchesWebhook = matching<WebhookRow>((w, q) => (w.name ?? "").toLowerCase().includes(q) || w.url.toLowerCase().includes(q));

/** Off asks first; back on never does. */
export async function setWebhookOn(w: WebhookRow, on: boolean) {
  if (!on && !window.confirm(turnOffQuestion(displayName(w)))) return;
  await switchWebhook(w.id, on);
}

export async function deleteWebhook(w: WebhookRow): Promise<boolean> {
  if (!window.confirm(deleteQuestion(displayName(w)))) return false;
  return removeWebhook(w.id);
}

export const rowStatusLine = (w: WebhookRow) => statusLine(w, new Date(), (iso) => shortAgoLabel(iso));

/** The "Webhooks" tab. */
export function WebhooksTab() {
  const { webhooks, loaded } = useWebhooks();
  const { shown, search } = useListSearch(webhooks, matchesWebhook);
  const [adding, setAdding] = useState(false);
  const { navigate } = useSettingsPlace();
  return (
    <>
      <SettingsListPage
        description="We POST to your URL the moment something happens — a call, a text, a contact."
        noun={{ singular: "webhook", plural: "webhooks" }}
        {...search}
        loading={!loaded}
        action={{ label: "Add webhook", onClick: () => setAdding(true) }}
        columns={COLUMNS}
        columnTemplate={TEMPLATE}
      >
        {shown.map((w) => {
          const tag = HEALTH_TAGS[w.health];
          return (
            <SettingsListRow key={w.id} columnTemplate={TEMPLATE} label={displayName(w)} onClick={() => navigate.open({ kind: "webhook", id: w.id })}>
              <span className="flex min-w-0 flex-col">
                <span className="flex min-w-0 items-center gap-2">
                  <span className={cn("truncate font-medium", !isOn(w) && "text-fg-subtle")}>{displayName(w)}</span>
                  <StatusTag tone={tag.tone}>{tag.label}</StatusTag>
                </span>
                <span className="truncate text-[12px] text-fg-muted">
                  <span className="font-mono">{w.url}</span> · {eventsSummary(w.events)} · {numbersSummary(w.numberIds)}
                </span>
              </span>
              <span className="truncate text-[12px] text-fg-muted" data-status-line="">
                {rowStatusLine(w)}
              </span>
              <RowActionsMenu label="Webhook actions">
                {isOn(w) && <MenuItem onSelect={() => void sendTest(w.id)}>Send test</MenuItem>}
                <MenuItem onSelect={() => void setWebhookOn(w, !isOn(w))}>{isOn(w) ? "Turn off" : "Turn back on"}</MenuItem>
                <MenuItem tone="destructive" onSelect={() => void deleteWebhook(w)}>
                  Delete webhook
                </MenuItem>
              </RowActionsMenu>
            </SettingsListRow>
          );
        })}
      </SettingsListPage>
      {adding && (
        <WebhookDialog
          onClose={() => setAdding(false)}
          onSaved={(id) => {
            setAdding(false);
            navigate.open({ kind: "webhook", id });
          }}
        />
      )}
    </>
  );
}
