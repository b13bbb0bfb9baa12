// A skill's actions: what each action tool is called, a new action per pick
// from the "/" menu, and which actions the instructions put to work.
import { splitTokens } from "../../../lib/mentions/tokens";
import type { RingTarget } from "../../../lib/numbers";

export type ActionTool = "send_sms" | "transfer_call" | "book_appointment" | "custom";

export interface SkillAction {
  id: string;
  tool: ActionTool;
  label: string;
  targets?: RingTarget[];
  body?: string;
  tool_id?: string;
}

/** A catalogue entry of the receptionist's tools. */
export interface CatalogueTool {
  tool: string;
  name: string;
  description: string;
  available: boolean;
  requirement: string | null;
}

export interface CustomToolRef {
  id: string;
  name: string;
}

/** The shown names of the built-in tools; a catalogue's "check_availability" books too. */
export const TOOL_NAMES: Record<Exclude<ActionTool, "custom">, string> = {
  send_sms: "Send SMS",
  transfer_call: "Transfer call",
  book_appointment: "Book an appointment",
};

/** The action tool a catalogue entry makes, or null for one this editor does not know. */
export function actionToolOf(catalogueTool: string): Exclude<ActionTool, "custom"> | null {
  if (catalogueTool === "check_availability") return "book_appointment";
  return catalogueTool in TOOL_NAMES ? (catalogueTool as Exclude<ActionTool, "custom">) : null;
}

const NEW_LABELS: Record<Exclude<ActionTool, "custom">, string> = {
  send_sms: "A text",
  transfer_call: "The team",
  book_appointment: "An appointment",
};

export function newAction(tool: Exclude<ActionTool, "custom">, id: string = crypto.randomUUID()): SkillAction {
  if (tool === "send_sms") return { id, tool, label: NEW_LABELS.send_sms, body: "" };
  if (tool === "transfer_call") return { id, tool, label: NEW_LABELS.transfer_call, targets: [] };
  return { id, tool, label: NEW_LABELS[tool] };
}

export function newCustomAction(custom: CustomToolRef, id: string = crypto.randomUUID()): SkillAction {
  return { id, tool: "custom", label: custom.name, tool_id: custom.id };
}

/** The token that puts an action in the instructions. */
export const actionToken = (id: string) => `@[action:${id}]`;

/** Lower-cased action ids in the order of their first token. */
export function actionIdsInText(text: string): string[] {
  const ids: string[] = [];
  for (const part of splitTokens(text)) {
    if (part.kind === "token" && part.token === "action" && !ids.includes(part.id)) ids.push(part.id);
  }
  return ids;
}

/**
 * The actions a skill puts to work: one per distinct token, in the order of
 * the first, each found among the skill's actions (a token without an action
 * is dropped). Instructions without any token keep `withoutTokens`: the
 * stored actions of a skill whose saved instructions never held a token, so
 * such a skill keeps its actions, while removing the last chip of one that
 * had chips really drops them.
 */
export function actionsInUse(instructions: string, actions: readonly SkillAction[], withoutTokens: readonly SkillAction[] = []): SkillAction[] {
  const ids = actionIdsInText(instructions);
  if (ids.length === 0) return [...withoutTokens];
  const byId = new Map(actions.map((a) => [a.id.toLowerCase(), a]));
  return ids.map((id) => byId.get(id)).filter((a): a is SkillAction => a !== undefined);
}

/** The stored actions that still count when a skill's instructions hold no token. */
export function storedFallback(storedInstructions: string, stored: readonly SkillAction[]): SkillAction[] {
  return actionIdsInText(storedInstructions).length === 0 ? [...stored] : [];
}

export function actionCountText(n: number): string {
  return n === 0 ? "No actions" : n === 1 ? "1 action" : `${n} actions`;
}

/** A chip's name: a custom tool's current name (else its label), or the tool's own name. */
export function chipName(action: SkillAction, tools: readonly CustomToolRef[]): string {
  if (action.tool === "custom") return tools.find((t) => t.id === action.tool_id)?.name || action.label || "Custom tool";
  return TOOL_NAMES[action.tool];
}

/** Reads stored actions, keeping only well-formed ones. */
export function parseActions(value: unknown): SkillAction[] {
  const list = typeof value === "string" ? safeJson(value) : value;
  if (!Array.isArray(list)) return [];
  return list.filter((a): a is SkillAction => typeof a === "object" && a !== null && typeof a.id === "string" && ["send_sms", "transfer_call", "book_appointment", "custom"].includes(a.tool)).map((a) => ({ ...a, label: typeof a.label === "string" ? a.label : "" }));
}

function safeJson(text: string): unknown {
  try {
    return JSON.parse(text);
  } catch {
    return null;
  }
}
