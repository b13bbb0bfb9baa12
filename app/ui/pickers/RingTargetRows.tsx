// The ring-target rows of a number's ring settings, a call-flow ring step and
// a receptionist's transfer: reorderable rows with each target's picture,
// name, its timing control and a remove button, and the "add" picker of
// teammates, member groups and (when offered) desk phones. Outside numbers
// are offered only where the caller asks for them.
import type { ReactNode } from "react";
import { appendPicks, RING_TIMEOUTS, ringTargetDisplay, ringTargetKey, type Directory, type RingTarget } from "../../lib/numbers";
import { Avatar } from "../foundations/Avatar";
import { PlainButton } from "../foundations/buttons";
import { Select } from "../foundations/Select";
import { Icon } from "../icons/Icon";
import { ReorderableList } from "../inputs/ReorderableList";
import { MemberPicker } from "./MemberPicker";

const TIMEOUT_OPTIONS = RING_TIMEOUTS.map((t) => ({ key: t.value === null ? "default" : String(t.value), label: t.label }));

/** The per-target ring time select: "Default" or a number of seconds. */
export function RingTimeSelect({ target, title, onChange, ariaPrefix = "Ring time for" }: { target: RingTarget; title: string; onChange: (seconds: number | null) => void; ariaPrefix?: string }) {
  return (
    <Select
      value={target.ring_timeout_seconds === null ? "default" : String(target.ring_timeout_seconds)}
      label={target.ring_timeout_seconds === null ? "Default" : (RING_TIMEOUTS.find((t) => t.value === target.ring_timeout_seconds)?.label ?? `${target.ring_timeout_seconds} seconds`)}
      options={TIMEOUT_OPTIONS}
      ariaLabel={`${ariaPrefix} ${title}`}
      menuWidth="narrow"
      onSelect={(key) => onChange(key === "default" ? null : Number(key))}
    />
  );
}

export function moveTarget<T>(list: readonly T[], from: number, to: number): T[] {
  const next = [...list];
  const [item] = next.splice(from, 1);
  next.splice(to, 0, item!);
  return next;
}

export interface RingTargetRowsProps {
  targets: readonly RingTarget[];
  directory: Directory;
  onChange: (next: RingTarget[]) => void;
  /** Reordering; by default the dragged row just moves. */
  onReorder?: (from: number, to: number) => void;
  /** The control between a row's name and its remove button; by default the ring time select. */
  timing?: (target: RingTarget, index: number, title: string) => ReactNode;
  avatarSize?: number;
}

export function RingTargetRows({ targets, directory, onChange, onReorder, timing, avatarSize = 26 }: RingTargetRowsProps) {
  if (targets.length === 0) return null;
  return (
    <ReorderableList items={[...targets]} getId={ringTargetKey} onReorder={onReorder ?? ((from, to) => onChange(moveTarget(targets, from, to)))}>
      {(target, index) => {
        const shown = ringTargetDisplay(target, directory);
        return (
          <div className="flex items-center gap-2 py-1 pr-1" data-target={ringTargetKey(target)}>
            {shown.picture.kind === "avatar" ? (
              <Avatar name={shown.picture.name ?? shown.title} email={shown.picture.email} photoUrl={shown.picture.photoUrl} teammate size={avatarSize} />
            ) : (
              <span className="flex shrink-0 items-center justify-center rounded-full bg-sunken text-fg-muted" style={{ width: avatarSize, height: avatarSize }}>
                <Icon name={shown.picture.icon} size={14} />
              </span>
            )}
            <span className="flex min-w-0 flex-1 flex-col">
              <span className="truncate text-[13px]">{shown.title}</span>
              {shown.subtitle && <span className="truncate text-[11px] text-fg-muted">{shown.subtitle}</span>}
            </span>
            {timing ? timing(target, index, shown.title) : <RingTimeSelect target={target} title={shown.title} onChange={(s) => onChange(targets.map((t, i) => (i === index ? { ...t, ring_timeout_seconds: s } : t)))} />}
            <PlainButton aria-label="Remove target" onClick={() => onChange(targets.filter((_, i) => i !== index))} className="flex size-7 items-center justify-center rounded-md text-fg-muted hover:bg-hover hover:text-fg">
              <Icon name="close" size={14} />
            </PlainButton>
          </div>
        );
      }}
    </ReorderableList>
  );
}

/**
 * The add picker: teammates, groups and enabled desk phones not yet in the
 * list (desk phones only when offered); outside numbers only with `externalFor`.
 */
export function AddRingTargets({ label, targets, directory, offerDeskPhones, externalFor, onAdd, menuZ }: { label: string; targets: readonly RingTarget[]; directory: Directory; offerDeskPhones: boolean; externalFor?: string | null; onAdd: (next: RingTarget[]) => void; menuZ?: number }) {
  const keys = new Set(targets.map(ringTargetKey));
  return (
    <MemberPicker
      triggerLabel={label}
      members={directory.members.filter((m) => !keys.has(`user:${m.id}`))}
      groups={directory.groups.filter((g) => !keys.has(`member_group:${g.id}`))}
      deskPhones={offerDeskPhones ? directory.deskPhones.filter((d) => d.enabled && !keys.has(`desk_phone:${d.id}`)) : []}
      externalFor={externalFor}
      menuZ={menuZ}
      onAdd={(picks) => onAdd([...targets, ...appendPicks(targets, [], picks)])}
    />
  );
}
