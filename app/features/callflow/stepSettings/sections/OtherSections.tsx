// Call queue, Forward, Voicemail, Go to step, AI receptionist and Send SMS.
import { useQuery } from "@tanstack/react-query";
import { useState } from "react";
import { useNumberDetail } from "../../../../lib/numbers";
import { useCallQueues } from "../../../../lib/queues";
import { receptionistQuery, useAllTeamSounds, useGreetings } from "../../../../lib/sounds";
import { ActionButton } from "../../../../ui/foundations/buttons";
import { TextArea } from "../../../../ui/foundations/fields";
import { Select } from "../../../../ui/foundations/Select";
import { PhoneInput } from "../../../../ui/inputs/PhoneInput";
import { joinNumber, splitNumber } from "../../../../ui/inputs/usePhoneParts";
import { VoicemailConfigPicker } from "../../../../ui/sounds";
import { SettingRow } from "../../../../ui/settings";
import { keyOf, RING_FOR } from "../options";
import { BranchRow, SelectRow } from "./Rows";
import type { SectionProps } from "./types";

const queueLabel = (q: { emoji: string; name: string }) => `${q.emoji}  ${q.name}`;

export function CallQueueSection({ data, change, branches, openQueue }: SectionProps) {
  const { queues } = useCallQueues();
  const chosen = typeof data.callQueueId === "string" ? data.callQueueId : null;
  return (
    <>
      <SettingRow
        title="Queue"
        control={
          <Select
            value={chosen ?? "none"}
            options={[{ key: "none", label: "Select a queue" }, ...queues.map((q) => ({ key: q.id, label: queueLabel(q) }))]}
            ariaLabel="Queue"
            label="A queue on this team"
            onSelect={(k) => change({ callQueueId: k === "none" ? null : k })}
          />
        }
      />
      {chosen && (
        <SettingRow
          title="Queue settings"
          description="Members, distribution, hold music and limits."
          control={
            <ActionButton variant="secondary" onClick={() => openQueue(chosen)}>
              Configure queue
            </ActionButton>
          }
        />
      )}
      <BranchRow title="If no agents" branch="no_agents" branches={branches} />
    </>
  );
}

/** The queue panel that replaces the step's settings while a queue is configured. */
export function QueuePanel({ queueId, onBack, form }: { queueId: string; onBack: () => void; form: React.ReactNode }) {
  const { queues } = useCallQueues();
  const queue = queues.find((q) => q.id === queueId);
  return (
    <div className="flex flex-col gap-3 p-4" data-queue-panel={queueId}>
      <button type="button" onClick={onBack} className="self-start text-[13px] text-accent hover:underline">
        Back to step
      </button>
      <h2 className="text-[15px] font-semibold">{queue ? queueLabel(queue) : "Configure queue"}</h2>
      {form}
    </div>
  );
}

export function ForwardSection({ data, change, branches, numberId }: SectionProps) {
  const { detail } = useNumberDetail(numberId);
  const fallbackCountry = detail?.phoneNumber ? splitNumber(detail.phoneNumber, "US").iso : "US";
  const [parts, setParts] = useState(() => splitNumber(typeof data.phoneNumber === "string" ? data.phoneNumber : null, fallbackCountry));
  const update = (next: { iso: string; national: string }) => {
    setParts(next);
    change({ phoneNumber: joinNumber(next.iso, next.national) ?? "" });
  };
  return (
    <>
      <SettingRow
        title="Forward to"
        block
        control={<PhoneInput iso={parts.iso} onIso={(iso) => update({ ...parts, iso })} national={parts.national} onNational={(national) => update({ ...parts, national })} ariaLabel="Forward to" />}
      />
      <SelectRow title="Ring for" value={keyOf(data.ringTimeoutSeconds, 20)} options={RING_FOR} onSelect={(k) => change({ ringTimeoutSeconds: Number(k) })} />
      <BranchRow title="If no answer" branch="no_answer" branches={branches} />
    </>
  );
}

export function VoicemailSection({ data, change }: SectionProps) {
  const { greetings } = useGreetings();
  const { sounds } = useAllTeamSounds();
  return (
    <SettingRow
      title="Greeting"
      control={<VoicemailConfigPicker value={typeof data.voicemailId === "string" ? data.voicemailId : null} configs={greetings} sounds={sounds} onSelect={(id) => change({ voicemailId: id })} dialogLevel="nested" />}
    />
  );
}

export const GoToSection = ({ branches }: SectionProps) => <BranchRow title="Jump to step" branch="next" branches={branches} />;

function useFirstMessageSupported(numberId: string): boolean {
  return useQuery(receptionistQuery(numberId)).data?.first_message_override_supported === true;
}

export function ReceptionistSection({ data, change, numberId, slots }: SectionProps) {
  const firstMessage = useFirstMessageSupported(numberId);
  return (
    <>
      <SettingRow title="Receptionist" description="This step answers with this number's AI receptionist. Its instructions, voice and knowledge are set once for the number." control={slots.setUpReceptionist(numberId)} />
      {firstMessage && (
        <SettingRow
          title="First message"
          block
          control={<TextArea rows={4} className="h-auto" aria-label="First message" placeholder="Override the opening line…" value={typeof data.firstMessage === "string" ? data.firstMessage : ""} onChange={(e) => change({ firstMessage: e.target.value })} />}
        />
      )}
    </>
  );
}

export function SendSmsSection({ data, change, branches }: SectionProps) {
  return (
    <>
      <SettingRow
        title="Message"
        block
        control={<TextArea rows={4} className="h-auto" aria-label="Message" placeholder="What the caller receives…" value={typeof data.message === "string" ? data.message : ""} onChange={(e) => change({ message: e.target.value })} />}
      />
      <BranchRow title="Then" branch="next" branches={branches} />
    </>
  );
}
