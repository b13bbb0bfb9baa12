import { useEffect, useState } from "react";
import { useFlag } from "../../../lib/flags";
import { appendPicks, ringTargetForWrite, ringTargetKey, useNumberDetail, useNumberUpdates, type RingTarget, useTeamDirectory, type Directory } from "../../../lib/numbers";
import { ActionButton } from "../../../ui/foundations/buttons";
import { DialogShell } from "../../../ui/foundations/DialogShell";
import { Select } from "../../../ui/foundations/Select";
import { toastResult } from "../../../ui/foundations/toastStore";
import { MemberPicker } from "../../../ui/pickers/MemberPicker";
import { RingTargetRows, RingTimeSelect } from "../../../ui/pickers/RingTargetRows";
import { STRATEGY_OPTIONS } from "../options";

function TargetList({ title, targets, directory, onChange }: { title: string; targets: RingTarget[]; directory: Directory; onChange: (next: RingTarget[]) => void }) {
  if (targets.length === 0) return null;
  return (
    <section className="flex flex-col gap-1.5" aria-label={title}>
      <h3 className="text-[12px] font-semibold text-fg-muted">{title}</h3>
      <RingTargetRows
        targets={targets}
        directory={directory}
        onChange={onChange}
        avatarSize={28}
        timing={(target, index, name) => <RingTimeSelect target={target} title={name} ariaPrefix="Ring timeout for" onChange={(s) => onChange(targets.map((t, i) => (i === index ? { ...t, ring_timeout_seconds: s } : t)))} />}
      />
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
