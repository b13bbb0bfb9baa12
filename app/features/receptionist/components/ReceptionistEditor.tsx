// The receptionist settings editor: when it answers, its voice, its first
// messages and its prompt; the page and the dialog host it.
import { useState } from "react";
import { ActionButton } from "../../../ui/foundations/buttons";
import { TextArea } from "../../../ui/foundations/fields";
import type { DialogLevel } from "../../../ui/foundations/levels";
import { SegmentedControl } from "../../../ui/foundations/SegmentedControl";
import { RichTextEditor } from "../../../ui/inputs/RichTextEditor";
import { SettingRow } from "../../settings";
import type { ReceptionistEditor as Editor } from "../hooks/useReceptionistEditor";
import type { ReceptionistForm } from "../model/form";
import { ReceptionistExtras } from "./ReceptionistExtras";
import { TriggerCards } from "./TriggerCards";
import { VoiceSection } from "./VoiceSection";

type Opening = "default" | "no_answer" | "after_hours";

const OPENINGS: Record<Opening, { label: string; field: keyof ReceptionistForm & ("firstMessage" | "firstMessageNoAnswer" | "firstMessageOutOfHours"); description: string; placeholder: string }> = {
  default: { label: "Default", field: "firstMessage", description: "Played at the start of every call, when the AI answers directly.", placeholder: "Hi, thanks for calling. How can I help?" },
  no_answer: { label: "No answer", field: "firstMessageNoAnswer", description: "Played when a call rings out. Leave blank to use the default.", placeholder: "Leave blank to use the default greeting" },
  after_hours: { label: "After hours", field: "firstMessageOutOfHours", description: "Played when a call comes in outside business hours. Leave blank to use the default.", placeholder: "Leave blank to use the default greeting" },
};

const PROMPT_DESCRIPTION = "Guide for your AI receptionist: keep a warm tone, reply promptly, and ensure clear communication for better customer experiences.";
const FLOW_NOTE = "This number uses a call flow, so the flow decides when the receptionist answers. Add an AI receptionist step in the call flow wherever you want it to pick up.";

export function ReceptionistEditorBody({ editor, clipLevel }: { editor: Editor; clipLevel: DialogLevel }) {
  const { data, form, detail } = editor;
  if (!form) {
    if (data.error) return <LoadFailed onRetry={data.refetch} />;
    return <EditorSkeleton />;
  }
  return (
    <div className="flex flex-col gap-2" data-receptionist-editor={editor.numberId}>
      {detail?.callFlowEnabled ? <SettingRow title="When it answers" description={FLOW_NOTE} /> : <TriggerCards editor={editor} />}
      <VoiceSection editor={editor} clipLevel={clipLevel} />
      <FirstMessage editor={editor} />
      <SettingRow
        title="Prompt"
        description={PROMPT_DESCRIPTION}
        block
        control={
          <div className="min-h-[300px]" style={{ height: 400 }}>
            <RichTextEditor value={form.prompt} onChange={(prompt) => editor.change({ prompt })} tone="sunken" minHeight={340} placeholder="Describe how the receptionist should behave…" ariaLabel="Prompt" />
          </div>
        }
      />
      <ReceptionistExtras editor={editor} />
    </div>
  );
}

function FirstMessage({ editor }: { editor: Editor }) {
  const [opening, setOpening] = useState<Opening>("default");
  const o = OPENINGS[opening];
  const form = editor.form!;
  return (
    <SettingRow
      title="First message"
      description={o.description}
      block
      control={
        <div className="flex flex-col gap-2">
          <SegmentedControl ariaLabel="Which first message" value={opening} onChange={setOpening} options={(Object.keys(OPENINGS) as Opening[]).map((value) => ({ value, label: OPENINGS[value].label }))} />
          <TextArea aria-label={`First message — ${o.label}`} placeholder={o.placeholder} style={{ height: 150 }} value={form[o.field]} onChange={(e) => editor.change({ [o.field]: e.target.value })} />
        </div>
      }
    />
  );
}

function EditorSkeleton() {
  return (
    <div className="flex flex-col gap-3" aria-busy="true" aria-label="Loading AI receptionist" data-receptionist-skeleton="">
      <div className="grid grid-cols-2 gap-3">
        <div className="h-40 animate-pulse rounded-lg bg-sunken" />
        <div className="h-40 animate-pulse rounded-lg bg-sunken" />
      </div>
      <div className="h-12 animate-pulse rounded-md bg-sunken" />
      <div className="h-12 animate-pulse rounded-md bg-sunken" />
    </div>
  );
}

function LoadFailed({ onRetry }: { onRetry: () => void }) {
  return (
    <div role="alert" className="flex flex-col items-center gap-2 py-12 text-center">
      <p className="text-[14px] font-semibold">Couldn't load the AI receptionist</p>
      <p className="text-[13px] text-fg-muted">Something went wrong on our side.</p>
      <ActionButton variant="secondary" onClick={onRetry}>
        Try again
      </ActionButton>
    </div>
  );
}
