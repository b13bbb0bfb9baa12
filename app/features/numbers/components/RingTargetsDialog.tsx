import { useEffect, useState } from "react";
import { useFlag } from "../../../lib/flags";
import { appendPicks, RING_TIMEOUTS, ringTargetDisplay, ringTargetForWrite, ringTargetKey, useNumberDetail, useNumberUpdates, type RingTarget, useTeamDirectory, type Directory } from "../../../lib/numbers";
import { ActionButton, PlainButton } from "../../../ui/foundations/buttons";
import { Avatar } from "../../../ui/foundations/Avatar";
import { DialogShell } from "../../../ui/foundations/DialogShell";
import { Select } from "../../../ui/foundations/Select";
import { toastResult } from "../../../ui/foundations/toastStore";
import { Icon } from "../../../ui/icons/Icon";
import { ReorderableList } from "../../../ui/inputs/ReorderableList";
import { MemberPicker } from "../../../ui/pickers/MemberPicker";
import { STRATEGY_OPTIONS } from "../options";

const TIMEOUT_OPTIONS = RING_TIMEOUTS.map((t) => ({ key: t.value === null ? "default" : String(t.value), label: t.label }));

function move<T>(list: readonly T[], from: number, to: number): T[] {
  const next = [...list];
  const [item] = next.splice(from, 1);
  next.splice(to, 0, item!);
  return next;
}

function TargetList({ title, targets, directory, onChange }: { title: string; targets: RingTarget[]; directory: Directory; onChange: (next: RingTarget[]) => void }) {
  if (targets.length === 0) return null;
  return (
    <section className="flex flex-col gap-1.5" aria-label={title}>
      <h3 className="text-[12px] font-semibold text-fg-muted">{title}</h3>
      <ReorderableList items={targets} getId={ringTargetKey} onReorder={(from, to) => onChange(move(targets, from, to))}>
        {(target, index) => {
          const shown = ringTargetDisplay(target, directory);
          return (
            <div className="flex items-center gap-2.5 py-1 pr-1" data-target={ringTargetKey(target)}>
              {shown.picture.kind === "avatar" ? (
                <Avatar name={shown.picture.name ?? shown.title} email={shown.picture.email} photoUrl={shown.picture.photoUrl} teammate size={28} />
              ) : (
                <span className="flex size-7 shrink-0 items-center justify-center rounded-full bg-sunken text-fg-muted">
                  <Icon name={shown.picture.icon} size={15} />
                </span>
              )}
              <span className="flex min-w-0 flex-1 flex-col">
                <span className="truncate text-[13px]">{shown.title}</span>
                {shown.subtitle && <span className="truncate text-[12px] text-fg-muted">{shown.subtitle}</span>}
              </span>
              <Select
                value={target.ring_timeout_seconds === null ? "default" : String(target.ring_timeout_seconds)}
                label={target.ring_timeout_seconds === null ? "Default" : `${target.ring_timeout_seconds} seconds`}
                options={TIMEOUT_OPTIONS}
                ariaLabel={`Ring timeout for ${shown.title}`}
                menuWidth="narrow"
                onSelect={(key) => onChange(targets.map((t, i) => (i === index ? { ...t, ring_timeout_seconds: key === "default" ? null : Number(key) } : t)))}
              />
              <PlainButton aria-label="Remove target" onClick={() => onChange(targets.filter((_, i) => i !== index))} className="flex size-7 items-center justify-center rounded-md text-fg-muted hover:bg-hover hover:text-fg">
                <Icon name="close" size={14} />
              </PlainButton>
            </div>
          );
        }}
      </ReorderableList>
    </section>
  );
}

interface WorkingCopy {
  strategy: string;
  current: RingTarget[];
  added: RingTarget[];
}

export function RingTargetsDialog({ numberId, onClose }: { numberId: string; onClose: () => void }) {
  const { detail } = useNumberDetail(numberId);
  const updates = useNumberUpdates(numberId, { guard: false });
  const directory = useTeamDirectory();
  const deskPhonesFlag = useFlag("enable_desk_phone_ring_targets");
  const [copy, setCopy] = useState<WorkingCopy | null>(null);
  const [saving, setSaving] = useState(false);
  // Taken once per opening, as soon as the number is there.
  useEffect(() => {
    if (detail && !copy) setCopy({ strategy: detail.ringStrategy, current: detail.ringTargets, added: [] });
  }, [detail, copy]);

  const keys = new Set(copy ? [...copy.current, ...copy.added].map(ringTargetKey) : []);
  const offerDeskPhones = deskPhonesFlag || (copy?.current.some((t) => t.kind === "desk_phone") ?? false);
  const save = async () => {
    if (!copy) return;
    setSaving(true);
    const ok = await toastResult(
      updates.updatePhoneNumber({ ring_strategy: copy.strategy, ring_targets: [...copy.current, ...copy.added].map(ringTargetForWrite) }),
      "Ring targets updated",
    );
    setSaving(false);
    if (ok) onClose();
  };

  return (
    <DialogShell
      open
      onOpenChange={(open) => !open && onClose()}
      title="Ring targets"
      width={520}
      footer={
        <>
          <ActionButton variant="secondary" onClick={onClose}>
            Cancel
          </ActionButton>
          <ActionButton disabled={saving || !copy} onClick={() => void save()}>
            Save
          </ActionButton>
        </>
      }
    >
      {!copy ? (
        <p className="text-[13px] text-fg-muted">Loading…</p>
      ) : (
        <>
          <div className="flex items-center justify-between gap-3">
            <span className="text-[13px] font-medium">Ring strategy</span>
            <Select value={copy.strategy} options={STRATEGY_OPTIONS} ariaLabel="Ring strategy" label={STRATEGY_OPTIONS[0]!.label} onSelect={(strategy) => setCopy({ ...copy, strategy })} />
          </div>
          <TargetList title="Current" targets={copy.current} directory={directory} onChange={(current) => setCopy({ ...copy, current })} />
          <TargetList title="New" targets={copy.added} directory={directory} onChange={(added) => setCopy({ ...copy, added })} />
          <MemberPicker
            triggerLabel="Add target"
            members={directory.members}
            groups={directory.groups}
            deskPhones={offerDeskPhones ? directory.deskPhones.filter((d) => d.enabled && !keys.has(`desk_phone:${d.id}`)) : []}
            externalFor={detail?.phoneNumber ?? null}
            onAdd={(picks) => setCopy({ ...copy, added: appendPicks(copy.current, copy.added, picks) })}
          />
        </>
      )}
    </DialogShell>
  );
}
