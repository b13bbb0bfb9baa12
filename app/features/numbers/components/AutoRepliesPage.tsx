import { useEffect, useRef, useState } from "react";
import { apiErrorMessage } from "../../../lib/api";
import { useAutoReplies, type AutoReplyPane, type AutoReplyTrigger } from "../../../lib/numbers";
import { useSettingsPlace } from "../../../lib/settings";
import { ActionButton } from "../../../ui/foundations/buttons";
import { cn } from "../../../ui/foundations/cn";
import { TextArea } from "../../../ui/foundations/fields";
import { error as toastError, success as toastSuccess } from "../../../ui/foundations/toastStore";
import type { WriteResult } from "../../../lib/numbers";
import { SavingSwitch } from "./controls";
import { SettingPageFrame } from "./SettingPageFrame";

const GROUPS = [
  { heading: "CALLS", events: [{ event: "missed_call", title: "Missed call", subtitle: "nobody picked up" }, { event: "voicemail_left", title: "Voicemail left", subtitle: "they recorded something" }] },
  { heading: "TEXTS", events: [{ event: "incoming_text", title: "Incoming text", subtitle: "they texted first" }] },
];
const CLOCKS = [
  { clock: "during_hours", label: "During hours" },
  { clock: "out_of_hours", label: "After hours" },
];
const PLACEHOLDER = "Sorry we missed your call — reply here and we’ll get right back to you.";

type Update = (change: { event: string; clock: string; enabled: boolean; body: string }) => Promise<WriteResult>;

/**
 * The body editor: the text is never cut, the counter turns red above the
 * maximum and nothing is sent while it is; a failed save keeps the draft
 * open. Escape puts the stored text back and closes the editor only.
 */
function BodyEditor({ trigger, max, update, onClose }: { trigger: AutoReplyTrigger; max: number; update: Update; onClose: () => void }) {
  const stored = (trigger.body ?? "").trim();
  const [text, setText] = useState(trigger.body ?? "");
  const [saving, setSaving] = useState(false);
  const ref = useRef<HTMLTextAreaElement>(null);
  const over = text.length > max;
  useEffect(() => {
    ref.current?.focus();
  }, []);
  useEffect(() => {
    // Ahead of the settings dialog's own Escape handling.
    const onKey = (e: KeyboardEvent) => {
      if (e.key !== "Escape" || document.activeElement !== ref.current) return;
      e.preventDefault();
      e.stopPropagation();
      setText(trigger.body ?? "");
      onClose();
    };
    window.addEventListener("keydown", onKey, true);
    return () => window.removeEventListener("keydown", onKey, true);
  }, [trigger.body, onClose]);
  const leave = async () => {
    const next = text.trim();
    if (next === stored) return onClose();
    if (over || saving) return;
    setSaving(true);
    const result = await update({ event: trigger.event, clock: trigger.clock, enabled: trigger.enabled, body: next });
    setSaving(false);
    if (result.success) {
      toastSuccess("Message saved");
      onClose();
    } else toastError(result.error);
  };
  return (
    <div className="flex flex-col gap-1">
      <TextArea ref={ref} rows={3} aria-label="Auto-reply message" placeholder={PLACEHOLDER} value={text} onChange={(e) => setText(e.target.value)} onBlur={() => void leave()} className="h-auto" />
      <span className={cn("self-end text-[11px] tabular-nums", over ? "font-medium text-danger" : "text-fg-subtle")} data-counter="">
        {text.length} / {max}
      </span>
    </div>
  );
}

function TriggerRow({ trigger, clockLabel, pane, update }: { trigger: AutoReplyTrigger; clockLabel: string; pane: AutoReplyPane; update: Update }) {
  const [editing, setEditing] = useState(false);
  const inert = Boolean(trigger.unreachable_reason) || !pane.can_send;
  const body = trigger.body?.trim() ?? "";
  return (
    <div className={cn("flex items-start gap-3 py-2.5", inert && "pointer-events-none opacity-50")} inert={inert || undefined} data-trigger={`${trigger.event}:${trigger.clock}`}>
      <SavingSwitch
        stored={trigger.enabled}
        label={`${clockLabel} auto-reply`}
        write={(enabled) => update({ event: trigger.event, clock: trigger.clock, enabled, body: trigger.body ?? "" })}
        toasts={["Auto-reply on", "Auto-reply off"]}
      />
      <div className="flex min-w-0 flex-1 flex-col gap-1">
        <span className="text-[13px] font-medium">{clockLabel}</span>
        {trigger.unreachable_reason ? (
          <span className="text-[12px] text-fg-muted">{trigger.unreachable_reason}</span>
        ) : editing ? (
          <BodyEditor trigger={trigger} max={pane.max_body_chars} update={update} onClose={() => setEditing(false)} />
        ) : (
          <button type="button" onClick={() => setEditing(true)} className={cn("text-left text-[13px] hover:underline", body ? "text-fg" : "text-accent")}>
            {body ? `“${body}”` : "Add a message"}
          </button>
        )}
      </div>
    </div>
  );
}

export function AutoRepliesPage({ numberId }: { numberId: string }) {
  const { query, update } = useAutoReplies(numberId);
  const { navigate } = useSettingsPlace();
  const pane = query.data ?? null;
  let body: React.ReactNode;
  if (query.isPending) body = <p className="text-[13px] text-fg-muted">Loading…</p>;
  else if (!pane) body = <p className="text-[13px] text-fg-muted">{(query.error ? apiErrorMessage(query.error) : null) || "Auto-replies are unavailable."}</p>;
  else
    body = (
      <>
        {!pane.can_send && (
          <div className="flex items-center gap-3 rounded-lg border border-line bg-sunken px-4 py-3" role="status">
            <div className="flex min-w-0 flex-1 flex-col gap-0.5">
              <span className="text-[13px] font-medium">This number cannot send texts yet</span>
              <span className="text-[12px] text-fg-muted">Auto-replies are texts. Set texting up and they start working on this number.</span>
            </div>
            <ActionButton variant="secondary" onClick={() => navigate.show("texting")}>
              Set up texting
            </ActionButton>
          </div>
        )}
        {GROUPS.map((group) => (
          <section key={group.heading} className="flex flex-col gap-2" aria-label={group.heading}>
            <h3 className="text-[11px] font-semibold tracking-wide text-fg-subtle">{group.heading}</h3>
            {group.events.map((e) => (
              <div key={e.event} className="rounded-lg border border-line bg-surface px-4 py-2">
                <div className="flex items-baseline gap-1.5">
                  <span className="text-[13px] font-semibold">{e.title}</span>
                  <span className="text-[12px] text-fg-muted">{e.subtitle}</span>
                </div>
                <div className="flex flex-col divide-y divide-line">
                  {CLOCKS.map((c) => {
                    const trigger = pane.triggers.find((t) => t.event === e.event && t.clock === c.clock) ?? { event: e.event, clock: c.clock, enabled: false, body: null, unreachable_reason: null };
                    return <TriggerRow key={c.clock} trigger={trigger} clockLabel={c.label} pane={pane} update={update} />;
                  })}
                </div>
              </div>
            ))}
          </section>
        ))}
        <p className="text-[12px] text-fg-muted">Never more than one auto-text to the same person every {pane.cooldown_hours} hours.</p>
      </>
    );
  return (
    <SettingPageFrame title="Auto-replies" description="Text people back automatically when a call, voicemail or text goes unanswered.">
      {body}
    </SettingPageFrame>
  );
}
