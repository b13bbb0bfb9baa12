// The queue form's rows, in the order a queue is set up.
import { useState } from "react";
import { useTeamDirectory } from "../../../lib/numbers/useTeamDirectory";
import {
  choicesWith,
  distributionLabel,
  DISTRIBUTIONS,
  MAX_SIZE_CHOICES,
  MAX_WAIT_CHOICES,
  RING_CHOICES,
  secondsText,
  callersText,
  useQueueVoices,
  WRAP_UP_CHOICES,
  type Choice,
} from "../../../lib/queues";
import { useAllTeamSounds, usePreviewPlayer } from "../../../lib/sounds";
import { TextInput } from "../../../ui/foundations/fields";
import { Select } from "../../../ui/foundations/Select";
import { Switch } from "../../../ui/inputs/Switch";
import { EmojiField } from "../../../ui/pickers/EmojiField";
import { SoundField, VoicePicker } from "../../../ui/sounds";
import { SettingRow } from "../../../ui/settings";
import type { QueueFormState } from "../hooks/useQueueForm";
import { MembersControl } from "./MemberFaces";
import { MembersDialog } from "./MembersDialog";

const NONE = "none";
const keyOf = (v: number | null) => (v === null ? NONE : String(v));
const valueOf = (k: string) => (k === NONE ? null : Number(k));

function ChoiceSelect<V extends number | null>({ label, choices, value, onSelect, ownLabel }: { label: string; choices: readonly Choice<V>[]; value: V; onSelect: (v: V) => void; ownLabel: (v: NonNullable<V>) => string }) {
  const list = choicesWith(choices, value, ownLabel);
  return <Select ariaLabel={label} value={keyOf(value)} options={list.map((c) => ({ key: keyOf(c.value), label: c.label }))} onSelect={(k) => onSelect(valueOf(k) as V)} />;
}

/** A row whose control is a choice list named after the row. */
function ChoiceRow<V extends number | null>({ title, info, ...choice }: { title: string; info: string; choices: readonly Choice<V>[]; value: V; onSelect: (v: V) => void; ownLabel: (v: NonNullable<V>) => string }) {
  return <SettingRow title={title} info={info} control={<ChoiceSelect label={title} {...choice} />} />;
}

const MAX_WORDING = 200;

interface AnnouncementProps {
  title: string;
  description: string;
  on: boolean;
  onSwitch: (on: boolean) => void;
  wording: { title: string; placeholder: string; description: string; value: string | null; onChange: (v: string | null) => void };
}

/** An announcement's switch, then its own wording (editable only while it is on). */
function AnnouncementRows({ title, description, on, onSwitch, wording }: AnnouncementProps) {
  return (
    <>
      <SettingRow title={title} description={description} control={<Switch checked={on} label={title} onChange={onSwitch} />} />
      <SettingRow
        title={wording.title}
        description={wording.description}
        block
        disabledReason={on ? null : "Turn this announcement on to change what callers hear."}
        control={
          <TextInput
            aria-label={wording.title}
            className="w-full"
            maxLength={MAX_WORDING}
            placeholder={wording.placeholder}
            value={wording.value ?? ""}
            // An emptied field stores none.
            onChange={(e) => wording.onChange(e.target.value === "" ? null : e.target.value)}
          />
        }
      />
    </>
  );
}

export function QueueFormFields({ state }: { state: QueueFormState }) {
  const { form, set } = state;
  const directory = useTeamDirectory();
  const { sounds } = useAllTeamSounds();
  const { voices } = useQueueVoices();
  const player = usePreviewPlayer();
  const [membersOpen, setMembersOpen] = useState(false);
  const faces = form.memberUserIds.map((id) => {
    const m = directory.member(id);
    return { id, name: m?.name ?? null, email: m?.email ?? null, photoUrl: m?.photoUrl ?? null };
  });
  const announcing = form.announcePosition || form.announceWaitTime;
  const shownVoice = form.announcementVoiceId && voices.some((v) => v.id === form.announcementVoiceId) ? form.announcementVoiceId : null;
  return (
    <div className="flex flex-col divide-y divide-line" data-queue-form="">
      <div className="py-3">
        <EmojiField emoji={form.emoji} fallback="🎧" onPick={(e) => set("emoji", e)} />
      </div>
      <SettingRow
        title="Name"
        description="Shown to teammates and used to identify this queue."
        block
        control={<TextInput aria-label="Name" className="w-full" placeholder="e.g. Sales" value={form.name} onChange={(e) => set("name", e.target.value)} />}
      />
      <SettingRow
        title="Members"
        description="Agents assigned to this queue; they take calls when logged in and available."
        control={<MembersControl faces={faces} onManage={() => setMembersOpen(true)} />}
      />
      <SettingRow
        title="Distribution"
        info="How the queue picks which agent to ring for each waiting caller."
        control={<Select ariaLabel="Distribution" value={form.distribution} options={DISTRIBUTIONS.map((d) => ({ key: d as string, label: distributionLabel(d) }))} onSelect={(k) => set("distribution", k)} />}
      />
      <ChoiceRow
        title="Ring duration per agent"
        info="How long each agent rings before the queue moves to the next one."
        choices={RING_CHOICES}
        value={form.ringSeconds}
        onSelect={(v) => set("ringSeconds", v)}
        ownLabel={(v) => `${v} seconds`}
      />
      <ChoiceRow
        title="Max wait time"
        info="How long a caller waits before the queue gives up and takes the overflow path."
        choices={MAX_WAIT_CHOICES}
        value={form.maxWaitSeconds}
        onSelect={(v) => set("maxWaitSeconds", v)}
        ownLabel={secondsText}
      />
      <ChoiceRow
        title="Max callers in queue"
        info="Callers past this limit take the overflow path instead of waiting."
        choices={MAX_SIZE_CHOICES}
        value={form.maxSize}
        onSelect={(v) => set("maxSize", v)}
        ownLabel={callersText}
      />
      <ChoiceRow
        title="Wrap-up time"
        info="A short break after each call before the agent is offered the next one."
        choices={WRAP_UP_CHOICES}
        value={form.wrapUpSeconds}
        onSelect={(v) => set("wrapUpSeconds", v)}
        ownLabel={secondsText}
      />
      <SettingRow
        title="Greeting"
        description="Plays once when a caller reaches the queue, before the hold music."
        control={<SoundField value={form.greetingSoundId} sounds={sounds} onSelect={(id) => set("greetingSoundId", id)} labels={{ add: "Add greeting", options: "Greeting options" }} player={player} />}
      />
      <SettingRow
        title="Hold music"
        description="Plays while callers wait to be connected."
        control={<SoundField value={form.holdMusicId} sounds={sounds} onSelect={(id) => set("holdMusicId", id)} labels={{ add: "Add hold music", options: "Hold music options" }} player={player} />}
      />
      <SettingRow
        title="Announcement voice"
        description="The voice these announcements are spoken in."
        disabledReason={announcing ? null : "Turn on an announcement to choose the voice it's spoken in."}
        control={<VoicePicker voices={voices} value={shownVoice} onSelect={(id) => set("announcementVoiceId", id)} player={player} />}
      />
      <AnnouncementRows
        title="Announce position in line"
        description="Tell callers their place in the line while they wait on hold."
        on={form.announcePosition}
        onSwitch={(on) => set("announcePosition", on)}
        wording={{
          title: "Position wording",
          placeholder: "You are number {place} in line.",
          description: "Leave empty for the default. {place} is replaced with the number.",
          value: form.positionTemplate,
          onChange: (v) => set("positionTemplate", v),
        }}
      />
      <AnnouncementRows
        title="Announce estimated wait"
        description="Tell callers roughly how long until an agent is free."
        on={form.announceWaitTime}
        onSwitch={(on) => set("announceWaitTime", on)}
        wording={{
          title: "Wait time wording",
          placeholder: "Your estimated wait time is about {minutes} minutes.",
          description: "Leave empty for the default. {minutes} is replaced with the number.",
          value: form.waitTemplate,
          onChange: (v) => set("waitTemplate", v),
        }}
      />
      {membersOpen && <MembersDialog memberIds={form.memberUserIds} onChange={(ids) => set("memberUserIds", ids)} onClose={() => setMembersOpen(false)} />}
    </div>
  );
}
