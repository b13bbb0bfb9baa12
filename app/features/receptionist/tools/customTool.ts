// A custom tool as its editor holds it, the checks before a save, and the
// body sent to the service.

export type ValueKind = "string" | "number" | "boolean";

export interface ToolValue {
  name: string;
  kind: ValueKind;
  description: string;
  required: boolean;
  example: string;
}

export interface ToolDraft {
  name: string;
  description: string;
  url: string;
  values: ToolValue[];
}

export const MAX_VALUES = 10;

export const KIND_LABELS: Record<ValueKind, string> = { string: "Text", number: "Number", boolean: "Yes or no" };

export const newValue = (): ToolValue => ({ name: "", kind: "string", description: "", required: false, example: "" });

const VALUE_NAME = /^[A-Za-z_][A-Za-z0-9_]*$/;

/** The first reason the tool cannot be saved, or null. */
export function toolProblem(draft: ToolDraft): string | null {
  if (!draft.name.trim()) return "Give the tool a name";
  if (!draft.description.trim()) return "Say when the receptionist should use this tool";
  const url = draft.url.trim();
  if (!url) return "Say where we should send it";
  if (!url.startsWith("https://")) return "The address must start with https://";
  const seen = new Set<string>();
  for (const value of draft.values) {
    const name = value.name.trim();
    if (!name) continue;
    if (!VALUE_NAME.test(name)) return `\`${name}\` is not a value name; use letters, digits and underscores`;
    if (seen.has(name)) return `\`${name}\` is asked for twice`;
    seen.add(name);
    if (!value.description.trim()) return `Say what \`${name}\` is, so the receptionist can fill it`;
  }
  return null;
}

export interface ToolBody {
  name: string;
  description: string;
  url: string;
  parameters: ToolValue[];
  body: string;
  position: number;
  enabled: boolean;
}

/** What a save sends: values with blank names dropped, names trimmed. */
export function toolBody(draft: ToolDraft, existing: { body: string; position: number; enabled: boolean } | null): ToolBody {
  return {
    name: draft.name.trim(),
    description: draft.description.trim(),
    url: draft.url.trim(),
    parameters: draft.values.filter((v) => v.name.trim() !== "").map((v) => ({ ...v, name: v.name.trim() })),
    body: existing?.body ?? "",
    position: existing?.position ?? 0,
    enabled: existing?.enabled ?? true,
  };
}

export function valueCountText(n: number): string {
  return n === 0 ? "Takes no values" : n === 1 ? "1 value" : `${n} values`;
}

/** Stored values, keeping the well-formed ones. */
export function parseValues(value: unknown): ToolValue[] {
  let list = value;
  if (typeof value === "string") {
    try {
      list = JSON.parse(value);
    } catch {
      list = [];
    }
  }
  if (!Array.isArray(list)) return [];
  return list
    .filter((v): v is Record<string, unknown> => typeof v === "object" && v !== null && typeof (v as { name?: unknown }).name === "string")
    .map((v) => ({
      name: String(v.name),
      kind: v.kind === "number" || v.kind === "boolean" ? v.kind : "string",
      description: typeof v.description === "string" ? v.description : "",
      required: v.required === true,
      example: typeof v.example === "string" ? v.example : "",
    }));
}
