// The receptionist's skills: the list with a switch per skill, and the editor.
import { useState } from "react";
import * as toasts from "../../../ui/foundations/toastStore";
import { ListSection } from "../shared/ListSection";
import type { ToolItem } from "../tools/useCustomTools";
import { actionCountText, actionsInUse, storedFallback, type CatalogueTool } from "./actions";
import { DEFAULT_EMOJI, SkillEditor } from "./SkillEditor";
import { useSkills, type SkillItem } from "./useSkills";

export function SkillsSection({ receptionistId, catalogue, tools }: { receptionistId: string | null; catalogue: readonly CatalogueTool[]; tools: readonly ToolItem[] }) {
  const data = useSkills(receptionistId);
  const [open, setOpen] = useState<{ skill: SkillItem | null } | null>(null);
  const inUse = (s: SkillItem) => actionsInUse(s.instructions, s.tools, storedFallback(s.instructions, s.tools)).length;
  const toggle = async (s: SkillItem, enabled: boolean) => {
    const result = await data.update(s.id, { emoji: s.emoji || DEFAULT_EMOJI, name: s.name, description: s.description, instructions: s.instructions, tools: s.tools, position: s.position, enabled });
    if (result.success) toasts.success(enabled ? "Skill enabled" : "Skill disabled");
    else toasts.error(result.error);
  };
  return (
    <>
      <ListSection
        title="Skills"
        description="Add skills to tell your AI receptionist what to do when a caller asks about something specific."
        empty="No skills yet."
        addLabel="Add a skill"
        onAdd={() => (receptionistId ? setOpen({ skill: null }) : toasts.error("Save the receptionist first to add skills"))}
        rows={(receptionistId ? data.skills : []).map((s) => ({
          id: s.id,
          icon: s.emoji || DEFAULT_EMOJI,
          title: s.name,
          subtitle: actionCountText(inUse(s)),
          on: s.enabled,
          switchLabel: `Enable ${s.name}`,
          onOpen: () => setOpen({ skill: s }),
          onSwitch: (on) => toggle(s, on),
        }))}
      />
      {open && <SkillEditor skill={open.skill} catalogue={catalogue} tools={tools} writes={data} onClose={() => setOpen(null)} />}
    </>
  );
}
