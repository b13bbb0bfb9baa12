// Last agent: who counts as the caller's agent, how far back to look, how
// it rings, the announcement and the exits.
import { useQueueVoices } from "../../../../lib/queues";
import { usePreviewPlayer } from "../../../../lib/sounds";
import { TextArea } from "../../../../ui/foundations/fields";
import { Switch } from "../../../../ui/inputs/Switch";
import { VoicePicker } from "../../../../ui/sounds";
import { useFlag } from "../../../../lib/flags";
import { SettingRow } from "../../../../ui/settings";
import { keyOf, RING_FOR } from "../options";
import { RingingSoundRow } from "./RingSection";
import { setSeparateExits } from "../rules/separateExits";
import { BranchRow, SelectRow } from "./Rows";
import type { SectionProps } from "./types";

const DEFAULT_ANNOUNCEMENT = "Connecting you to {agent}.";

function AnnouncementVoice({ value, onSelect }: { value: string | null; onSelect: (id: string) => void }) {
  const { voices } = useQueueVoices();
  const player = usePreviewPlayer();
  // The trigger names the stored voice, else the first one on offer.
  const shown = value && voices.some((v) => v.id === value) ? value : (voices[0]?.id ?? null);
  return <VoicePicker voices={voices} value={shown} onSelect={onSelect} player={player} />;
}

export function LastAgentSection({ data, change, branches, numberId }: SectionProps) {
  const soundFlag = useFlag("enable_ring_step_sound");
  const announcing = typeof data.announcement === "string";
  const separate = data.separateExits === true;
  const ringbackId = typeof data.ringbackSoundId === "string" ? data.ringbackSoundId : null;
  return (
    <>
      <SelectRow
        title="Who counts as their agent"
        value={typeof data.source === "string" ? data.source : "last_answered"}
        options={[
          { key: "last_answered", label: "Whoever last answered their call" },
          { key: "assignee", label: "Their assigned teammate" },
          { key: "assignee_else_last_answered", label: "Their assignee, else whoever last answered" },
        ]}
        onSelect={(k) => change({ source: k })}
      />
      <SelectRow
        title="Look at calls on"
        value={data.scope === "all_numbers" ? "all_numbers" : "this_number"}
        options={[
          { key: "this_number", label: "This number" },
          { key: "all_numbers", label: "All team numbers" },
        ]}
        onSelect={(k) => change({ scope: k })}
      />
      <SelectRow
        title="Remember them for"
        description="An assignee counts however long ago they last spoke"
        value={keyOf(data.windowDays, 30)}
        options={[1, 7, 30, 90].map((d) => ({ key: String(d), label: d === 1 ? "1 day" : `${d} days` }))}
        onSelect={(k) => change({ windowDays: Number(k) })}
      />
      <SelectRow title="Ring for" value={keyOf(data.ringTimeoutSeconds, 20)} options={RING_FOR} onSelect={(k) => change({ ringTimeoutSeconds: Number(k) })} />
      {(soundFlag || ringbackId) && <RingingSoundRow value={ringbackId} numberId={numberId} onSelect={(id) => change({ ringbackSoundId: id })} />}
      <SelectRow
        title="If that agent is on another call"
        value={data.whenBusy === "ring" ? "ring" : "skip"}
        options={[
          { key: "skip", label: "Skip them" },
          { key: "ring", label: "Ring anyway" },
        ]}
        onSelect={(k) => change({ whenBusy: k })}
      />
      <SettingRow
        title="Tell the caller who's coming"
        description="Said before it rings, with the agent's first name"
        control={<Switch checked={announcing} label="Tell the caller who's coming" onChange={(on) => change({ announcement: on ? DEFAULT_ANNOUNCEMENT : null })} />}
      />
      {announcing && (
        <>
          <SettingRow
            title="What they hear"
            description="{agent} becomes the agent's first name"
            block
            control={<TextArea rows={2} className="h-auto" aria-label="What they hear" value={String(data.announcement)} onChange={(e) => change({ announcement: e.target.value })} />}
          />
          <SettingRow title="Voice" control={<AnnouncementVoice value={typeof data.announcementVoiceId === "string" ? data.announcementVoiceId : null} onSelect={(id) => change({ announcementVoiceId: id })} />} />
        </>
      )}
      <SettingRow
        title="Separate exits"
        description="One for no agent found, one for didn't answer"
        control={
          <Switch
            checked={separate}
            label="Separate exits"
            onChange={(on) => change(setSeparateExits(on, branches))}
          />
        }
      />
      {separate ? (
        <>
          <BranchRow title="If no agent found" branch="no_agent" branches={branches} />
          <BranchRow title="If they don't answer" branch="no_answer" branches={branches} />
        </>
      ) : (
        <BranchRow title="If not reached" branch="no_answer" branches={branches} />
      )}
    </>
  );
}
