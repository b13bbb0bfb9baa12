import { useInfiniteQuery, useQuery } from "@tanstack/react-query";
import { useEffect, useRef, useState, type ReactNode } from "react";
import { useWebhookMoves } from "../../../lib/presence";
import { useSettingsPlace } from "../../../lib/settings";
import { ActionButton } from "../../../ui/foundations/buttons";
import { CopyField } from "../../../ui/foundations/CopyField";
import { SegmentedControl } from "../../../ui/foundations/SegmentedControl";
import { StatusTag } from "../../../ui/foundations/StatusTag";
import { SettingsDrillPage } from "../../../ui/settings";
import { deliveriesQuery, readSecret, sendTest } from "../api/webhooks";
import { useWebhooks, useWorkspaceNumbers } from "../hooks/useWebhookRows";
import { clockTime, deliveryResult, deliveryTag, deliveryTime, displayName, eventLabel, HEALTH_TAGS, isOn, numbersSummary, shortDate, type Delivery, type WebhookRow } from "../model/webhookLines";
import { DeliveryDialog } from "./DeliveryDialog";
import { WebhookDialog } from "./WebhookDialog";
import { deleteWebhook, setWebhookOn } from "./WebhooksTab";

function Card({ title, description, children }: { title: string; description?: string; children: ReactNode }) {
  return (
    <section aria-label={title} className="flex flex-col gap-3 rounded-lg border border-line bg-surface p-4">
      <div className="flex flex-col gap-0.5">
        <h3 className="text-[14px] leading-[20px] font-semibold">{title}</h3>
        {description && <p className="text-[12px] leading-[16px] text-fg-muted">{description}</p>}
      </div>
      {children}
    </section>
  );
}

/** One webhook: its state, its deliveries, what it sends and its signing secret. */
export function WebhookPage({ webhookId }: { webhookId: string }) {
  const { webhooks, loaded } = useWebhooks();
  const webhook = webhooks.find((w) => w.id === webhookId);
  if (!webhook) {
    return (
      <SettingsDrillPage heading="Webhook">
        <p className="py-8 text-center text-[13px] text-fg-muted">{loaded ? "This webhook is no longer here." : "Loading…"}</p>
      </SettingsDrillPage>
    );
  }
  return <WebhookSections webhook={webhook} />;
}

function StateBox({ webhook }: { webhook: WebhookRow }) {
  const now = new Date();
  const at = (iso: string | null) => (iso ? new Date(iso) : null);
  if (webhook.health === "failing") {
    const since = at(webhook.failingSince);
    const head = webhook.failingStatus !== null ? `Your server has answered ${webhook.failingStatus}` : "Your server has not answered";
    return (
      <div role="status" data-state-box="failing" className="flex flex-col gap-1 rounded-lg border border-[#f5a524]/40 bg-[#f5a524]/10 p-3 text-[13px]">
        <strong>{since ? `${head} since ${clockTime(since)}` : head}</strong>
        <span className="text-fg-muted">We are retrying each failed delivery for about a day. If one is still failing then, we stop sending here and say so on this page.</span>
      </div>
    );
  }
  if (webhook.health === "stopped" || webhook.health === "off") {
    const d = at(webhook.disabledAt);
    const stopped = webhook.health === "stopped";
    return (
      <div role="status" data-state-box={webhook.health} className="flex items-start justify-between gap-3 rounded-lg border border-line bg-sunken p-3 text-[13px]">
        <div className="flex flex-col gap-1">
          <strong>{stopped ? (d ? `We stopped sending here on ${shortDate(d, now)} at ${clockTime(d)}` : "We stopped sending here") : "This webhook is off"}</strong>
          <span className="text-fg-muted">
            {stopped
              ? "A delivery failed for a whole day. Nothing that happened while it was stopped was kept, so turning it back on starts from now. Failed deliveries can be sent again once it is on."
              : `${d ? `It was turned off on ${shortDate(d, now)} at ${clockTime(d)}. ` : ""}Nothing that happens while it is off is kept.`}
          </span>
        </div>
        <ActionButton onClick={() => void setWebhookOn(webhook, true)}>Turn back on</ActionButton>
      </div>
    );
  }
  return null;
}

function WebhookSections({ webhook }: { webhook: WebhookRow }) {
  const { navigate } = useSettingsPlace();
  const numbers = useWorkspaceNumbers();
  const [editing, setEditing] = useState(false);
  const tag = HEALTH_TAGS[webhook.health];
  const on = isOn(webhook);
  const numberNames = webhook.numberIds === null ? "All numbers, including ones you add later" : numbersSummary(webhook.numberIds);
  const heading = (
    <span className="flex items-start justify-between gap-3">
      <span className="flex min-w-0 flex-col gap-0.5">
        <span className="flex items-center gap-2">
          {displayName(webhook)}
          <StatusTag tone={tag.tone}>{tag.label}</StatusTag>
        </span>
        <span className="truncate font-mono text-[12px] font-normal text-fg-muted">{webhook.url}</span>
      </span>
      {on && (
        <ActionButton variant="secondary" onClick={() => void sendTest(webhook.id)}>
          Send test
        </ActionButton>
      )}
    </span>
  );
  return (
    <SettingsDrillPage heading={heading}>
      <div className="flex flex-col gap-4" data-webhook-page={webhook.id}>
        <StateBox webhook={webhook} />
        <Deliveries webhook={webhook} />
        <Card title="What it sends">
          <dl className="grid grid-cols-[100px_1fr] gap-x-3 gap-y-1.5 text-[13px]">
            <dt className="text-fg-muted">Events</dt>
            <dd>{webhook.events.map(eventLabel).join(" · ") || "Nothing"}</dd>
            <dt className="text-fg-muted">Numbers</dt>
            <dd title={numbers.filter((n) => webhook.numberIds?.includes(n.id)).map((n) => n.name ?? n.e164).join(", ") || undefined}>{numberNames}</dd>
            <dt className="text-fg-muted">URL</dt>
            <dd className="truncate font-mono text-[12px]">{webhook.url}</dd>
          </dl>
          <div>
            <ActionButton variant="secondary" onClick={() => setEditing(true)}>
              Edit
            </ActionButton>
          </div>
        </Card>
        <SigningSecret webhookId={webhook.id} />
        <div className="flex gap-2">
          <ActionButton variant="secondary" onClick={() => void setWebhookOn(webhook, !on)}>
            {on ? "Turn off" : "Turn back on"}
          </ActionButton>
          <ActionButton variant="destructive" onClick={() => void deleteWebhook(webhook).then((gone) => gone && navigate.back())}>
            Delete webhook
          </ActionButton>
        </div>
      </div>
      {editing && <WebhookDialog webhook={webhook} onClose={() => setEditing(false)} onSaved={() => setEditing(false)} />}
    </SettingsDrillPage>
  );
}

function Deliveries({ webhook }: { webhook: WebhookRow }) {
  const [filter, setFilter] = useState<"all" | "failed">("all");
  const [open, setOpen] = useState<Delivery | null>(null);
  const query = useInfiniteQuery(deliveriesQuery(webhook.id));
  const moves = useWebhookMoves(webhook.id);
  const seen = useRef(moves);
  const { refetch } = query;
  // The service says this webhook's log moved: read it again now.
  useEffect(() => {
    if (moves === seen.current) return;
    seen.current = moves;
    void refetch();
  }, [moves, refetch]);
  const all = query.data?.pages.flatMap((p) => p.deliveries) ?? [];
  const shown = filter === "failed" ? all.filter((d) => d.status !== "delivered") : all;
  const now = new Date();
  return (
    <Card title="Deliveries" description="Everything we have sent here, newest first. Each is retried for about a day before it counts as failed.">
      <SegmentedControl ariaLabel="Deliveries shown" size="sm" value={filter} onChange={setFilter} options={[{ value: "all", label: "All" }, { value: "failed", label: "Failed" }]} className="self-start" />
      {shown.length === 0 ? (
        <p className="py-4 text-center text-[13px] text-fg-muted">{query.isPending ? "Loading…" : filter === "failed" ? "Nothing has failed." : "Nothing sent yet. Send a test to see one arrive."}</p>
      ) : (
        <ul aria-label="Deliveries" className="flex flex-col">
          {shown.map((d) => {
            const t = deliveryTag(d);
            return (
              <li key={d.id}>
                <button type="button" onClick={() => setOpen(d)} data-delivery={d.id} className="grid w-full grid-cols-[84px_1fr_auto] items-center gap-3 border-b border-line py-2 text-left text-[13px] last:border-b-0 hover:bg-hover">
                  <StatusTag tone={t.tone}>{t.label}</StatusTag>
                  <span className="flex min-w-0 flex-col">
                    <span className="truncate font-mono text-[12px]">{d.event}</span>
                    <span className="truncate text-[12px] text-fg-muted">{deliveryResult(d)}</span>
                  </span>
                  <span className="text-[12px] text-fg-muted">{deliveryTime(d.created_at, now)}</span>
                </button>
              </li>
            );
          })}
        </ul>
      )}
      {query.hasNextPage && (
        <ActionButton variant="secondary" className="self-start" disabled={query.isFetchingNextPage} onClick={() => void query.fetchNextPage()}>
          Older deliveries
        </ActionButton>
      )}
      {open && <DeliveryDialog webhook={webhook} delivery={open} onClose={() => setOpen(null)} />}
    </Card>
  );
}

const SECRET_MASK = "whsec_" + "•".repeat(24);

/** The signing secret: masked until read; a read or new secret lives in this card's state only. */
function SigningSecret({ webhookId }: { webhookId: string }) {
  const [secret, setSecret] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);
  // Another webhook's page never shows this one's secret.
  useEffect(() => () => setSecret(null), [webhookId]);
  const read = async (rotate: boolean) => {
    if (rotate && !window.confirm("Make a new secret? The old one stops working at once, so update whatever checks it.")) return;
    setBusy(true);
    const value = await readSecret(webhookId, rotate);
    setBusy(false);
    if (value !== null) setSecret(value);
  };
  return (
    <Card title="Signing secret" description="Every delivery carries a webhook-signature header made with this. Any Standard Webhooks library checks it; Zapier and Make can ignore it.">
      {secret === null ? (
        <span className="rounded-md border border-line bg-sunken px-2.5 py-1.5 font-mono text-[12px] text-fg-muted" data-secret-masked="">
          {SECRET_MASK}
        </span>
      ) : (
        <CopyField label="Secret" value={secret} />
      )}
      <div className="flex items-center gap-2">
        {secret === null && (
          <ActionButton variant="secondary" disabled={busy} onClick={() => void read(false)}>
            Reveal
          </ActionButton>
        )}
        <ActionButton variant="secondary" disabled={busy} onClick={() => void read(true)}>
          Rotate secret
        </ActionButton>
      </div>
      <p className="text-[12px] text-fg-muted">The old secret stops working at once, retries included.</p>
    </Card>
  );
}
