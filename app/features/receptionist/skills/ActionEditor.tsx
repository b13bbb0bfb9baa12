// What a chip's action does, edited in a popover under the chip: a custom
// tool's values, or the name and the tool's own settings (who a transfer
// rings, the text a message sends). Every change reaches the skill's actions
// at once; they are saved with the skill.
import { useFlag } from "../../../lib/flags";
import { useTeamDirectory } from "../../../lib/numbers";
import { TextArea, TextInput } from "../../../ui/foundations/fields";
import { AddRingTargets, RingTargetRows } from "../../../ui/pickers/RingTargetRows";
import type { SkillAction } from "./actions";
import type { ToolItem } from "../tools/useCustomTools";

const NAME_NOTES: Record<Exclude<SkillAction["tool"], "custom">, string> = {
  transfer_call: "What the receptionist says out loud, and how it asks for this one.",
  send_sms: "Only you see this; it names the message in the list.",
  book_appointment: "Only you see this; it names the booking in the list.",
};

export function ActionEditor({ action, tools, onChange }: { action: SkillAction; tools: readonly ToolItem[]; onChange: (next: SkillAction) => void }) {
  if (action.tool === "custom") return <CustomActionView tool={tools.find((t) => t.id === action.tool_id) ?? null} />;
  return (
    <div className="flex flex-col gap-4 p-4" data-action-editor={action.tool}>
      <label className="flex flex-col gap-1.5">
        <span className="text-[13px] font-medium">Name</span>
        <TextInput value={action.label} placeholder="e.g. Managers" aria-label="Name" onChange={(e) => onChange({ ...action, label: e.target.value })} />
        <span className="text-[12px] text-fg-muted">{NAME_NOTES[action.tool]}</span>
      </label>
      {action.tool === "transfer_call" && <TransferTargets action={action} onChange={onChange} />}
      {action.tool === "send_sms" && (
        <label className="flex flex-col gap-1.5">
          <span className="text-[13px] font-medium">The message</span>
          <TextArea rows={3} value={action.body ?? ""} placeholder="Type the message, or leave this empty…" aria-label="The message" onChange={(e) => onChange({ ...action, body: e.target.value })} />
          <span className="text-[12px] text-fg-muted">{(action.body ?? "").trim() ? "Sent exactly as written, from this number." : "Empty: the receptionist writes it on the call."}</span>
        </label>
      )}
      {action.tool === "book_appointment" && <p className="text-[13px] text-fg-muted">Nothing to set here. The times offered and how long a booking runs come from the calendar this number books into.</p>}
    </div>
  );
}

function TransferTargets({ action, onChange }: { action: SkillAction; onChange: (next: SkillAction) => void }) {
  const directory = useTeamDirectory();
  const deskPhonesFlag = useFlag("enable_desk_phone_ring_targets");
  // Outside numbers are not offered here (no `externalFor`).
  const targets = action.targets ?? [];
  const offerDeskPhones = deskPhonesFlag || targets.some((t) => t.kind === "desk_phone");
  const set = (next: typeof targets) => onChange({ ...action, targets: next });
  return (
    <div className="flex flex-col gap-1.5" data-transfer-targets="">
      <span className="text-[13px] font-medium">Who it rings</span>
      <span className="text-[12px] text-fg-muted">In order. Leave it empty and the transfer rings everyone on the number.</span>
      <RingTargetRows targets={targets} directory={directory} onChange={set} />
      <div className="self-start">
        <AddRingTargets label="Add someone" targets={targets} directory={directory} offerDeskPhones={offerDeskPhones} onAdd={set} />
      </div>
    </div>
  );
}

function CustomActionView({ tool }: { tool: ToolItem | null }) {
  if (!tool) return <p className="p-4 text-[13px] text-fg-muted">This tool has been deleted, so the receptionist will skip it.</p>;
  return (
    <div className="flex flex-col gap-2 p-4" data-action-editor="custom">
      <span className="text-[13px] font-medium">What this tool takes</span>
      <span className="text-[12px] break-all text-fg-muted">Gathered on the call and sent to {tool.url}.</span>
      {tool.parameters.length === 0 ? (
        <p className="text-[13px] text-fg-muted">It takes no values — the receptionist just triggers it.</p>
      ) : (
        <ul className="flex flex-col gap-1">
          {tool.parameters.map((p) => (
            <li key={p.name} className="flex items-baseline gap-2 text-[13px]">
              <code className="font-mono text-[12px]">{p.name}</code>
              <span className="min-w-0 flex-1 truncate text-fg-muted">{p.description}</span>
              <span className="text-[12px] text-fg-subtle">{p.required ? "Required" : "Optional"}</span>
            </li>
          ))}
        </ul>
      )}
      <p className="text-[12px] text-fg-muted">Edit this tool in Custom tools.</p>
    </div>
  );
}
