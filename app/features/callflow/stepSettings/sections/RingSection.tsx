// Ring: the order, the targets with their timing, how long to ring, the
// ringing sound, sticky agent and where unanswered calls go.
import { useFlag } from "../../../../lib/flags";
import { ringTargetDisplay, useNumberDetail, useTeamDirectory, type RingTarget } from "../../../../lib/numbers";
import { usePreviewPlayer, useSounds } from "../../../../lib/sounds";
import { SegmentedControl } from "../../../../ui/foundations/SegmentedControl";
import { Select } from "../../../../ui/foundations/Select";
import { Switch } from "../../../../ui/inputs/Switch";
import { AddRingTargets, RingTargetRows } from "../../../../ui/pickers/RingTargetRows";
import { SoundField } from "../../../../ui/sounds";
import { SettingRow } from "../../../../ui/settings";
import { stepTargets } from "../../model";
import { JOINS_AFTER, keyOf, OWN_RING_TIME, RING_FOR, timeKey, timeOfKey } from "../options";
import { joinsAfter, lateJoinWarning, reorder, reorderSequential, setJoinsAfter } from "../rules/ringTiming";
import { BranchRow, SelectRow } from "./Rows";
import type { SectionProps } from "./types";

type Strategy = "sequential" | "random" | "simultaneous";
const ORDERS = [
  { value: "sequential" as const, label: "Sequential" },
  { value: "random" as const, label: "Random" },
  { value: "simultaneous" as const, label: "Simultaneous" },
];

/** The step's ringing sound, with the number's own as the inherited choice. */
export function RingingSoundRow({ value, numberId, onSelect }: { value: string | null; numberId: string; onSelect: (id: string | null) => void }) {
  const { sounds } = useSounds();
  const player = usePreviewPlayer();
  const { detail } = useNumberDetail(numberId);
  const numberSound = detail?.ringbackSoundId ? (sounds.find((s) => s.id === detail.ringbackSoundId) ?? null) : null;
  return (
    <SettingRow
      title="Ringing sound"
      control={
        <SoundField
          value={value}
          sounds={sounds}
          player={player}
          onSelect={onSelect}
          inherited={{ label: "Number's setting", meta: `Music while ringing · ${numberSound?.name ?? "standard tone"}`, sound: numberSound }}
          labels={{ add: "Pick a ringing sound", options: "Ringing sound options" }}
        />
      }
    />
  );
}

export function RingSection({ data, change, branches, numberId }: SectionProps) {
  const directory = useTeamDirectory();
  const { detail } = useNumberDetail(numberId);
  const deskPhonesFlag = useFlag("enable_desk_phone_ring_targets");
  const soundFlag = useFlag("enable_ring_step_sound");
  const lastAgentFlag = useFlag("enable_last_agent_node");
  const strategy = (ORDERS.some((o) => o.value === data.ringStrategy) ? data.ringStrategy : "simultaneous") as Strategy;
  const targets = stepTargets(data.targets);
  const total = typeof data.ringTimeoutSeconds === "number" ? data.ringTimeoutSeconds : 20;
  const titles = targets.map((t) => ringTargetDisplay(t, directory).title);
  const setTargets = (next: RingTarget[]) => change({ targets: next });
  const sequential = strategy === "sequential";
  const warning = sequential ? lateJoinWarning(targets, titles, total) : null;
  const offerDeskPhones = deskPhonesFlag || targets.some((t) => t.kind === "desk_phone");
  const sticky = data.stickyAgent === true;
  const ringbackId = typeof data.ringbackSoundId === "string" ? data.ringbackSoundId : null;

  return (
    <>
      <SettingRow title="Ring order" block control={<SegmentedControl value={strategy} options={ORDERS} onChange={(v) => change({ ringStrategy: v })} ariaLabel="Ring order" size="sm" />} />
      <div className="flex flex-col gap-2 py-3" data-ring-targets="">
        <span className="text-[13px] leading-[18px] font-medium">Ring targets</span>
        <RingTargetRows
          targets={targets}
          directory={directory}
          onChange={setTargets}
          onReorder={(from, to) => setTargets(sequential ? reorderSequential(targets, from, to) : reorder(targets, from, to))}
          timing={(target, index, title) =>
            sequential ? (
              index === 0 ? (
                <span className="text-[12px] text-fg-muted">Rings first</span>
              ) : (
                <span className="flex items-center gap-1 text-[12px] text-fg-muted">
                  Joins after
                  <Select value={timeKey(joinsAfter(targets, index))} options={JOINS_AFTER} menuWidth="narrow" ariaLabel={`Joins after for ${title}`} onSelect={(k) => setTargets(setJoinsAfter(targets, index, timeOfKey(k)))} />
                </span>
              )
            ) : (
              <Select
                value={timeKey(target.ring_timeout_seconds)}
                options={OWN_RING_TIME}
                label={target.ring_timeout_seconds === null ? "Default" : `${target.ring_timeout_seconds} seconds`}
                menuWidth="narrow"
                ariaLabel={`Ring time for ${title}`}
                onSelect={(k) => setTargets(targets.map((t, i) => (i === index ? { ...t, ring_timeout_seconds: timeOfKey(k) } : t)))}
              />
            )
          }
        />
        {warning && (
          <p className="text-[12px] text-danger" data-ring-warning="">
            {warning}
          </p>
        )}
        <div className="self-start">
          <AddRingTargets label="Add target" targets={targets} directory={directory} offerDeskPhones={offerDeskPhones} externalFor={detail?.phoneNumber ?? null} onAdd={setTargets} />
        </div>
      </div>
      <SelectRow title="Stop ringing after" value={keyOf(data.ringTimeoutSeconds, 20)} options={RING_FOR} onSelect={(k) => change({ ringTimeoutSeconds: Number(k) })} />
      {(soundFlag || ringbackId) && <RingingSoundRow value={ringbackId} numberId={numberId} onSelect={(id) => change({ ringbackSoundId: id })} />}
      {(!lastAgentFlag || sticky) && (
        <SettingRow title="Sticky agent" description="Send returning callers to their last agent" control={<Switch checked={sticky} label="Sticky agent" onChange={(on) => change({ stickyAgent: on })} />} />
      )}
      {sticky && (
        <SelectRow
          title="If the last agent doesn't answer"
          value={data.stickyOnFailure === "endcall" ? "endcall" : "fallthrough"}
          options={[
            { key: "fallthrough", label: "Ring the other targets" },
            { key: "endcall", label: "Go to If no answer" },
          ]}
          onSelect={(k) => change({ stickyOnFailure: k })}
        />
      )}
      <BranchRow title="If no answer" branch="no_answer" branches={branches} />
    </>
  );
}
