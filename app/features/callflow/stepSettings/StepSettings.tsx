// The selected step's settings: the kind's icon, panel title and subtitle,
// then its section. Every change goes straight into the step's data.
import { useState, type ComponentType } from "react";
import { stepKind, type StepData, type StepKindType } from "../model";
import { callFlowTree, useCallFlowTree } from "../stores/callFlowTree";
import { StepIcon } from "../editor/stepLook";
import { useBranchHandle } from "./branchHandle";
import { DialByExtensionSection, EndCallSection, PhoneMenuSection, PlaySection } from "./sections/AudioSections";
import { HoursSection } from "./sections/HoursSection";
import { LastAgentSection } from "./sections/LastAgentSection";
import { CallQueueSection, ForwardSection, GoToSection, QueuePanel, ReceptionistSection, SendSmsSection, VoicemailSection } from "./sections/OtherSections";
import { RingSection } from "./sections/RingSection";
import type { StepSettingsSlots, SectionProps } from "./sections/types";

export type { StepSettingsSlots } from "./sections/types";

const SECTIONS: Record<StepKindType, ComponentType<SectionProps>> = {
  play: PlaySection,
  ring: RingSection,
  last_agent: LastAgentSection,
  call_queue: CallQueueSection,
  forward: ForwardSection,
  voicemail: VoicemailSection,
  end_call: EndCallSection,
  phone_menu: PhoneMenuSection,
  dial_by_extension: DialByExtensionSection,
  business_hours: HoursSection,
  go_to_step: GoToSection,
  ai_receptionist: ReceptionistSection,
  send_sms: SendSmsSection,
};

/** Keyed by the node: another selection starts afresh (the queue panel closes, the phone input reads its own number). */
export function StepSettings({ nodeId, numberId, slots }: { nodeId: string; numberId: string; slots: StepSettingsSlots }) {
  const node = useCallFlowTree((s) => s.nodes.find((n) => n.id === nodeId) ?? null);
  const branches = useBranchHandle(nodeId);
  const [queue, setQueue] = useState<string | null>(null);
  const kind = node ? stepKind(node.data.kind) : null;
  if (!node || !kind) return null;
  if (queue) return <QueuePanel queueId={queue} onBack={() => setQueue(null)} form={slots.queueForm(queue, () => setQueue(null))} />;
  const Section = SECTIONS[kind.type];
  const change = (patch: Partial<StepData>) => callFlowTree.getState().updateNodeData(nodeId, patch);
  return (
    <div className="flex flex-col p-4" data-step-settings={kind.type}>
      <div className="flex items-start gap-3 pb-3">
        <StepIcon kind={kind.type} size={40} />
        <div className="flex min-w-0 flex-col">
          <h2 className="text-[15px] leading-[20px] font-semibold">{kind.panelTitle ?? kind.title}</h2>
          <p className="text-[12px] leading-[16px] text-fg-muted">{kind.subtitle}</p>
        </div>
      </div>
      <div className="flex flex-col divide-y divide-line">
        <Section nodeId={nodeId} data={node.data} numberId={numberId} change={change} branches={branches} slots={slots} openQueue={setQueue} />
      </div>
    </div>
  );
}
