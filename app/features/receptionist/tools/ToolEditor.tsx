// A custom tool's editor: its name, when to use it, where we send it and the
// values it takes (at most ten).
import { useRef, useState } from "react";
import * as toasts from "../../../ui/foundations/toastStore";
import { ActionButton, PlainButton } from "../../../ui/foundations/buttons";
import { TextArea, TextInput } from "../../../ui/foundations/fields";
import { Select } from "../../../ui/foundations/Select";
import { Icon } from "../../../ui/icons/Icon";
import { Switch } from "../../../ui/inputs/Switch";
import { EditorField, EditorPanel } from "../shared/EditorPanel";
import type { WriteResult } from "../shared/guardedWrites";
import { KIND_LABELS, MAX_VALUES, newValue, toolBody, toolProblem, type ToolBody, type ToolDraft, type ToolValue, type ValueKind } from "./customTool";
import type { ToolItem } from "./useCustomTools";

const KIND_OPTIONS = (Object.keys(KIND_LABELS) as ValueKind[]).map((key) => ({ key, label: KIND_LABELS[key] }));

export interface ToolWrites {
  create(body: ToolBody): Promise<WriteResult>;
  update(id: string, body: ToolBody): Promise<WriteResult>;
  remove(id: string): Promise<WriteResult>;
  saving: boolean;
}

export function ToolEditor({ tool, writes, onClose }: { tool: ToolItem | null; writes: ToolWrites; onClose: () => void }) {
  const [draft, setDraft] = useState<ToolDraft>(() => ({ name: tool?.name ?? "", description: tool?.description ?? "", url: tool?.url ?? "", values: tool?.parameters.map((p) => ({ ...p })) ?? [] }));
  const opened = useRef(JSON.stringify(draft));
  const latest = useRef(draft);
  latest.current = draft;
  const dirty = () => JSON.stringify(latest.current) !== opened.current;
  const setValue = (index: number, patch: Partial<ToolValue>) => setDraft((d) => ({ ...d, values: d.values.map((v, i) => (i === index ? { ...v, ...patch } : v)) }));

  const save = async () => {
    const problem = toolProblem(draft);
    if (problem) return toasts.error(problem);
    const body = toolBody(draft, tool);
    const result = tool ? await writes.update(tool.id, body) : await writes.create(body);
    if (!result.success) return toasts.error(result.error);
    toasts.success(tool ? "Tool updated" : "Tool added");
    onClose();
  };
  const remove = async () => {
    if (!tool || !window.confirm(`Delete the "${tool.name}" tool?`)) return;
    const result = await writes.remove(tool.id);
    if (!result.success) return toasts.error(result.error);
    toasts.success("Tool deleted");
    onClose();
  };

  return (
    <EditorPanel label={tool ? `Tool ${tool.name}` : "New custom tool"} onClose={onClose} onSave={() => void save()} saveLabel="Save tool" saving={writes.saving} onDelete={tool ? () => void remove() : undefined} dirty={dirty}>
      <div className="flex items-center gap-3">
        <span className="flex size-14 shrink-0 items-center justify-center rounded-xl border border-line bg-sunken font-mono text-[16px] text-fg-muted">{"{ }"}</span>
        <TextInput aria-label="Name" placeholder="Untitled tool" value={draft.name} onChange={(e) => setDraft({ ...draft, name: e.target.value })} className="flex-1 text-[18px] font-semibold" />
      </div>
      <EditorField title="When to use it" hint="The receptionist reads this and nothing else to decide. Say what the caller wants, not what we do.">
        <TextArea aria-label="When to use it" rows={2} placeholder="e.g. Use when the caller wants to come and see a property." value={draft.description} onChange={(e) => setDraft({ ...draft, description: e.target.value })} />
      </EditorField>
      <EditorField title="Where we send it" hint="We POST here when the tool is used. Https only, and never an address inside a private network.">
        <TextInput aria-label="Where we send it" placeholder="https://example.com/hooks/book" value={draft.url} onChange={(e) => setDraft({ ...draft, url: e.target.value })} />
      </EditorField>
      <EditorField title="What it takes" hint="The values gathered on the call and sent. Leave it empty for a tool that just fires.">
        <div className="flex flex-col gap-2">
          {draft.values.map((value, index) => (
            <div key={index} className="flex flex-col gap-2 rounded-lg border border-line p-3" data-value={index}>
              <div className="flex items-center gap-2">
                <TextInput aria-label="Value name" placeholder="value_name" value={value.name} onChange={(e) => setValue(index, { name: e.target.value })} className="flex-1 font-mono" />
                <Select value={value.kind} label={KIND_LABELS[value.kind]} options={KIND_OPTIONS} ariaLabel={`Kind of ${value.name || "value"}`} menuWidth="narrow" onSelect={(kind) => setValue(index, { kind })} />
                <span className="flex items-center gap-1.5 text-[12px] text-fg-muted">
                  Required
                  <Switch size="sm" checked={value.required} label={`Require ${value.name || "value"}`} onChange={(required) => setValue(index, { required })} />
                </span>
                <PlainButton aria-label={`Remove ${value.name || "value"}`} onClick={() => setDraft((d) => ({ ...d, values: d.values.filter((_, i) => i !== index) }))} className="flex size-7 items-center justify-center rounded-md text-fg-muted hover:bg-hover hover:text-fg">
                  <Icon name="close" size={14} />
                </PlainButton>
              </div>
              <TextInput aria-label="Value description" placeholder="What this value is, in your own words" value={value.description} onChange={(e) => setValue(index, { description: e.target.value })} />
              <TextInput aria-label="Value example" placeholder="Example — Jane Appleseed" value={value.example} onChange={(e) => setValue(index, { example: e.target.value })} />
            </div>
          ))}
          {draft.values.length < MAX_VALUES ? (
            <ActionButton variant="secondary" className="self-start" onClick={() => setDraft((d) => (d.values.length < MAX_VALUES ? { ...d, values: [...d.values, newValue()] } : d))}>
              Add a value
            </ActionButton>
          ) : (
            <p className="text-[12px] text-fg-muted">A tool can ask for at most 10 values.</p>
          )}
        </div>
      </EditorField>
    </EditorPanel>
  );
}
