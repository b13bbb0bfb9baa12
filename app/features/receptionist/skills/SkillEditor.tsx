// A skill's editor: its emoji and name, an internal description, and the
// instructions with their action chips. A skill's new actions live here
// until the skill is saved.
import { useRef, useState } from "react";
import * as toasts from "../../../ui/foundations/toastStore";
import { TextInput } from "../../../ui/foundations/fields";
import { EmojiField } from "../../../ui/pickers/EmojiField";
import { dialogLevels } from "../../../ui/foundations/levels";
import { EditorField, EditorPanel } from "../shared/EditorPanel";
import type { ToolItem } from "../tools/useCustomTools";
import { actionsInUse, storedFallback, type CatalogueTool, type SkillAction } from "./actions";
import { InstructionsEditor } from "./InstructionsEditor";
import type { SkillBody, SkillItem } from "./useSkills";
import type { WriteResult } from "../shared/guardedWrites";

export const DEFAULT_EMOJI = "🎯";

export interface SkillWrites {
  create(body: SkillBody): Promise<WriteResult>;
  update(id: string, body: SkillBody): Promise<WriteResult>;
  remove(id: string): Promise<WriteResult>;
  saving: boolean;
}

/** What a save sends, or the reason it cannot. */
export function skillBody(form: { name: string; emoji: string; description: string; instructions: string }, actions: readonly SkillAction[], skill: SkillItem | null): SkillBody | string {
  if (!form.name.trim() || !form.instructions.trim()) return "Name and instructions are required";
  const fallback = skill ? storedFallback(skill.instructions, skill.tools) : [];
  return {
    name: form.name.trim(),
    ...(form.emoji.trim() ? { emoji: form.emoji.trim() } : {}),
    ...(form.description.trim() ? { description: form.description.trim() } : {}),
    instructions: form.instructions.trim(),
    enabled: skill?.enabled ?? true,
    tools: actionsInUse(form.instructions, actions, fallback),
  };
}

export function SkillEditor({ skill, catalogue, tools, writes, onClose }: { skill: SkillItem | null; catalogue: readonly CatalogueTool[]; tools: readonly ToolItem[]; writes: SkillWrites; onClose: () => void }) {
  const [form, setForm] = useState(() => ({ name: skill?.name ?? "", emoji: skill?.emoji ?? "", description: skill?.description ?? "", instructions: skill?.instructions ?? "" }));
  const [actions, setActions] = useState<SkillAction[]>(() => skill?.tools ?? []);
  const opened = useRef(JSON.stringify([form, actions]));
  const latest = useRef({ form, actions });
  latest.current = { form, actions };
  const dirty = () => JSON.stringify([latest.current.form, latest.current.actions]) !== opened.current;

  const save = async () => {
    const body = skillBody(form, actions, skill);
    if (typeof body === "string") return toasts.error(body);
    const result = skill ? await writes.update(skill.id, { ...body, position: skill.position }) : await writes.create(body);
    if (!result.success) return toasts.error(result.error);
    toasts.success(skill ? "Skill updated" : "Skill added");
    onClose();
  };
  const remove = async () => {
    if (!skill || !window.confirm(`Delete the "${skill.name}" skill?`)) return;
    const result = await writes.remove(skill.id);
    if (!result.success) return toasts.error(result.error);
    toasts.success("Skill deleted");
    onClose();
  };

  return (
    <EditorPanel label={skill ? `Skill ${skill.name}` : "New skill"} onClose={onClose} onSave={() => void save()} saving={writes.saving} onDelete={skill ? () => void remove() : undefined} dirty={dirty}>
      <div className="flex items-center gap-3">
        <EmojiField emoji={form.emoji} fallback={DEFAULT_EMOJI} onPick={(emoji) => setForm({ ...form, emoji })} menuZ={dialogLevels.nested.popover} />
        <TextInput aria-label="Name" placeholder="Untitled" value={form.name} onChange={(e) => setForm({ ...form, name: e.target.value })} className="flex-1 text-[18px] font-semibold" look="default" />
      </div>
      <EditorField title="Description" hint="Internal note — not sent to the AI.">
        <TextInput aria-label="Description" placeholder="e.g. Pricing questions" value={form.description} onChange={(e) => setForm({ ...form, description: e.target.value })} />
      </EditorField>
      <EditorField title="Instructions" hint="What the receptionist should do when this comes up. Type / to have it take an action.">
        <InstructionsEditor
          value={form.instructions}
          onChange={(instructions) => setForm((f) => ({ ...f, instructions }))}
          actions={actions}
          onActionsChange={setActions}
          catalogue={catalogue}
          tools={tools}
          placeholder="If the caller asks to speak to a manager, put them through with /…"
        />
      </EditorField>
    </EditorPanel>
  );
}
