import { useQuery } from "@tanstack/react-query";
import { useMemo, useState } from "react";
import { ActionButton } from "../../../ui/foundations/buttons";
import { DialogShell } from "../../../ui/foundations/DialogShell";
import { Field, TextInput } from "../../../ui/foundations/fields";
import { displayNumber } from "../../../lib/phone/phoneNumbers";
import { addWebhook, availableEventsQuery, editWebhook } from "../api/webhooks";
import { useWorkspaceNumbers } from "../hooks/useWebhookRows";
import { EVENT_GROUPS, offeredGroups, type WebhookRow } from "../model/webhookLines";

/** "Add a webhook" / "Edit webhook". */
export function WebhookDialog({ webhook, onClose, onSaved }: { webhook?: WebhookRow; onClose: () => void; onSaved: (id: string) => void }) {
  const { data: available = [] } = useQuery(availableEventsQuery);
  const numbers = useWorkspaceNumbers();
  const groups = useMemo(() => offeredGroups(available), [available]);
  const [name, setName] = useState(webhook?.name ?? "");
  const [url, setUrl] = useState(webhook?.url ?? "");
  const [events, setEvents] = useState<string[]>(webhook?.events ?? ["call.missed"]);
  const [some, setSome] = useState(webhook ? webhook.numberIds !== null : false);
  const [numberIds, setNumberIds] = useState<string[]>(webhook?.numberIds ?? []);
  // The groups holding chosen events start expanded.
  const [open, setOpen] = useState<Set<string>>(() => new Set(EVENT_GROUPS.filter((g) => g.events.some((e) => events.includes(e.code))).map((g) => g.group)));
  const [saving, setSaving] = useState(false);
  const ready = url.trim() !== "" && events.length > 0 && (!some || numberIds.length > 0) && !saving;
  const toggle = (list: string[], v: string) => (list.includes(v) ? list.filter((x) => x !== v) : [...list, v]);
  const save = async () => {
    if (!ready) return;
    setSaving(true);
    const draft = { name, url, events, numberIds: some ? numberIds : null };
    const saved = webhook ? await editWebhook(webhook.id, draft) : await addWebhook(draft);
    setSaving(false);
    if (saved) onSaved(saved.id ?? webhook?.id ?? "");
  };
  return (
    <DialogShell
      open
      onOpenChange={(o) => !o && onClose()}
      title={webhook ? "Edit webhook" : "Add a webhook"}
      width={440}
      footer={
        <ActionButton disabled={!ready} onClick={() => void save()}>
          {webhook ? "Save" : "Add webhook"}
        </ActionButton>
      }
    >
      <div className="flex flex-col gap-4 p-4 text-[13px]">
        <p>We send each thing you pick to this URL the moment it happens, signed so you can tell it came from us.</p>
        <Field label="Name">{(id) => <TextInput id={id} maxLength={80} value={name} onChange={(e) => setName(e.target.value)} placeholder="e.g. CRM sync" />}</Field>
        <Field label="URL" hint="https:// and reachable from the internet. Zapier, Make and n8n all hand you one.">
          {(id) => <TextInput id={id} value={url} onChange={(e) => setUrl(e.target.value)} placeholder="https://hooks.example.com/quillmere" className="font-mono text-[13px]" />}
        </Field>
        <fieldset className="flex flex-col gap-1">
          <legend className="mb-1 text-[12px] font-medium text-fg-muted">What to send</legend>
          {groups.map((g) => {
            const chosen = g.events.filter((e) => events.includes(e.code)).length;
            const all = chosen === g.events.length;
            const expanded = open.has(g.group);
            return (
              <div key={g.group} className="rounded-md border border-line">
                <div className="flex items-center gap-2 px-2.5 py-1.5">
                  <input
                    type="checkbox"
                    aria-label={`All of ${g.group}`}
                    checked={all}
                    onChange={() => setEvents((list) => (all ? list.filter((c) => !g.events.some((e) => e.code === c)) : [...new Set([...list, ...g.events.map((e) => e.code)])]))}
                    className="accent-[var(--color-accent)]"
                  />
                  <button type="button" className="flex flex-1 items-center justify-between text-left" aria-expanded={expanded} onClick={() => setOpen((s) => (s.has(g.group) ? new Set([...s].filter((x) => x !== g.group)) : new Set([...s, g.group])))}>
                    <span className="font-medium">{g.group}</span>
                    <span className="text-[12px] text-fg-muted">
                      {chosen} of {g.events.length}
                    </span>
                  </button>
                </div>
                {expanded && (
                  <div className="flex flex-col border-t border-line px-2.5 py-1">
                    {g.events.map((e) => (
                      <label key={e.code} className="flex cursor-pointer items-center gap-2 py-1">
                        <input type="checkbox" checked={events.includes(e.code)} onChange={() => setEvents((l) => toggle(l, e.code))} aria-label={e.label} className="accent-[var(--color-accent)]" />
                        <span className="flex-1">{e.label}</span>
                        <span className="font-mono text-[11px] text-fg-muted">{e.code}</span>
                      </label>
                    ))}
                  </div>
                )}
              </div>
            );
          })}
        </fieldset>
        <fieldset className="flex flex-col gap-1">
          <legend className="mb-1 text-[12px] font-medium text-fg-muted">Which numbers</legend>
          <label className="flex cursor-pointer items-start gap-2">
            <input type="radio" name="which-numbers" checked={!some} onChange={() => setSome(false)} className="mt-0.5 accent-[var(--color-accent)]" />
            <span className="flex flex-col">
              <span>All numbers</span>
              <span className="text-[12px] text-fg-muted">Including ones you add later</span>
            </span>
          </label>
          <label className="flex cursor-pointer items-start gap-2">
            <input type="radio" name="which-numbers" checked={some} onChange={() => setSome(true)} className="mt-0.5 accent-[var(--color-accent)]" />
            <span className="flex flex-col">
              <span>Only some numbers</span>
              <span className="text-[12px] text-fg-muted">Contacts are the whole team’s, so they are sent either way</span>
            </span>
          </label>
          {some && (
            <div className="ml-6 flex flex-col gap-0.5">
              {numbers.map((n) => (
                <label key={n.id} className="flex cursor-pointer items-center gap-2 py-0.5">
                  <input type="checkbox" checked={numberIds.includes(n.id)} onChange={() => setNumberIds((l) => toggle(l, n.id))} className="accent-[var(--color-accent)]" />
                  <span>{n.name ?? displayNumber(n.e164)}</span>
                  <span className="text-[12px] text-fg-muted">{displayNumber(n.e164)}</span>
                </label>
              ))}
            </div>
          )}
        </fieldset>
        {!webhook && <p className="text-[12px] text-fg-muted">We send a test as soon as it’s saved.</p>}
      </div>
    </DialogShell>
  );
}
