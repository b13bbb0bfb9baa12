import { useQuery } from "@tanstack/react-query";
import { ActionButton } from "../../../ui/foundations/buttons";
import { copyAndSay } from "../../../ui/foundations/clipboard";
import { DialogShell } from "../../../ui/foundations/DialogShell";
import { StatusTag } from "../../../ui/foundations/StatusTag";
import { deliveryQuery, sendAgain } from "../api/webhooks";
import { deliveryResult, deliveryTag, deliveryTime, eventLabel, isOn, type Delivery, type WebhookRow } from "../model/webhookLines";

/** One delivery: what it was, how the server answered, its body. */
export function DeliveryDialog({ webhook, delivery, onClose }: { webhook: WebhookRow; delivery: Delivery; onClose: () => void }) {
  const { data } = useQuery(deliveryQuery(webhook.id, delivery.id));
  const d = data ?? delivery;
  const tag = deliveryTag(d);
  const body = data ? JSON.stringify(data.payload ?? null, null, 2) : "";
  const copy = () => copyAndSay(body, { copied: "Body copied", refused: "Could not copy. Select the text and copy it by hand." });
  return (
    <DialogShell open onOpenChange={(o) => !o && onClose()} title={d.event} width={520}>
      <div className="flex flex-col gap-3 p-4 text-[13px]">
        <div className="flex items-center gap-2">
          <StatusTag tone={tag.tone}>{tag.label}</StatusTag>
          <span>{eventLabel(d.event)}</span>
          <span className="text-fg-muted">{deliveryTime(d.created_at, new Date())}</span>
        </div>
        <dl className="grid grid-cols-[100px_1fr] gap-x-3 gap-y-1.5">
          <dt className="text-fg-muted">Last answer</dt>
          <dd>{deliveryResult(d) || "—"}</dd>
          <dt className="text-fg-muted">Tries</dt>
          <dd>{d.attempts}</dd>
          <dt className="text-fg-muted">webhook-id</dt>
          <dd className="font-mono text-[12px]">{d.id}</dd>
        </dl>
        <pre className="max-h-[260px] overflow-auto rounded-md border border-line bg-sunken p-2.5 font-mono text-[12px]">{body || "Loading…"}</pre>
        <div className="flex items-center gap-2">
          <ActionButton variant="secondary" disabled={!body} onClick={() => void copy()}>
            Copy body
          </ActionButton>
          {isOn(webhook) && (
            <ActionButton onClick={() => void sendAgain(webhook.id, d.id)}>
              Send again
            </ActionButton>
          )}
        </div>
        {isOn(webhook) && <p className="text-[12px] text-fg-muted">Sending again uses the same webhook-id, so a server that already has it can ignore it.</p>}
      </div>
    </DialogShell>
  );
}
