// The receptionist's custom tools: the list with a switch per tool, and the editor.
import { useState } from "react";
import * as toasts from "../../../ui/foundations/toastStore";
import { ListSection } from "../shared/ListSection";
import { valueCountText } from "./customTool";
import { ToolEditor, type ToolWrites } from "./ToolEditor";
import type { ToolItem } from "./useCustomTools";

export function ToolsSection({ receptionistId, tools, writes }: { receptionistId: string | null; tools: readonly ToolItem[]; writes: ToolWrites }) {
  const [open, setOpen] = useState<{ tool: ToolItem | null } | null>(null);
  const toggle = async (t: ToolItem, enabled: boolean) => {
    const result = await writes.update(t.id, { name: t.name, description: t.description, url: t.url, parameters: t.parameters, body: t.body, position: t.position, enabled });
    if (result.success) toasts.success(enabled ? "Tool enabled" : "Tool disabled");
    else toasts.error(result.error);
  };
  return (
    <>
      <ListSection
        title="Custom tools"
        description="What this receptionist can do besides talk. Mention one in a skill to put it to work."
        empty="No custom tools yet."
        addLabel="Add a custom tool"
        onAdd={() => (receptionistId ? setOpen({ tool: null }) : toasts.error("Save the receptionist first to add tools"))}
        rows={(receptionistId ? tools : []).map((t) => ({
          id: t.id,
          icon: <span className="font-mono text-[13px]">{"{ }"}</span>,
          title: t.name,
          subtitle: valueCountText(t.parameters.length),
          on: t.enabled,
          switchLabel: `Enable ${t.name}`,
          onOpen: () => setOpen({ tool: t }),
          onSwitch: (on) => toggle(t, on),
        }))}
      />
      {open && <ToolEditor tool={open.tool} writes={writes} onClose={() => setOpen(null)} />}
    </>
  );
}
