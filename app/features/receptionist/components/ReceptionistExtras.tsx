// The sections below the prompt: skills, custom tools, the knowledge base and
// the calendar, each behind its runtime flag.
import { useFlag } from "../../../lib/flags";
import { usePermissions } from "../../../lib/profile";
import type { ReceptionistEditor as Editor } from "../hooks/useReceptionistEditor";
import type { CatalogueTool } from "../skills/actions";
import { CalendarSection } from "../calendars/CalendarSection";
import { KnowledgeSection } from "../knowledge/KnowledgeSection";
import { SkillsSection } from "../skills/SkillsSection";
import { ToolsSection } from "../tools/ToolsSection";
import { useCustomTools } from "../tools/useCustomTools";

function catalogueOf(tools: readonly unknown[]): CatalogueTool[] {
  return tools
    .filter((t): t is Record<string, unknown> => typeof t === "object" && t !== null && typeof (t as { tool?: unknown }).tool === "string")
    .map((t) => ({ tool: String(t.tool), name: typeof t.name === "string" ? t.name : String(t.tool), description: typeof t.description === "string" ? t.description : "", available: t.available !== false, requirement: typeof t.requirement === "string" ? t.requirement : null }));
}

export function ReceptionistExtras({ editor }: { editor: Editor }) {
  const skillsFlag = useFlag("enable_receptionist_skills");
  const toolsFlag = useFlag("enable_custom_tools");
  const booking = useFlag("enable_calendar_booking");
  const { canManageTeamSettings } = usePermissions();
  const receptionistId = editor.data.receptionistId;
  const tools = useCustomTools(toolsFlag || skillsFlag ? receptionistId : null);
  return (
    <>
      <KnowledgeSection numberId={editor.numberId} />
      {skillsFlag && <SkillsSection receptionistId={receptionistId} catalogue={catalogueOf(editor.data.tools)} tools={toolsFlag ? tools.tools : []} />}
      {toolsFlag && <ToolsSection receptionistId={receptionistId} tools={tools.tools} writes={tools} />}
      {booking && canManageTeamSettings && <CalendarSection numberId={editor.numberId} lineName={editor.lineName} />}
    </>
  );
}
